// SPDX-License-Identifier: GPL-3.0-or-later
#include "places/clock_offset.h"

#include "ephemeris/calendar.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace places {

namespace {

constexpr double kUnixEpochJulianDay = 2440587.5;  // 1970-01-01 0h UT
constexpr qint64 kMsPerDay = 86400000;
// About 270,000 years either side of 1970: far inside what QDateTime counts, far beyond
// what the time-zone data knows.
constexpr double kMaxMs = 1e8 * double(kMsPerDay);

// The zone's offset in seconds at a moment in milliseconds since 1970 UT.
int OffsetAt(const QTimeZone& zone, qint64 ms) {
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
}

// Letters, digits and "_", "+", "-" in components joined by "/": every zone name is such, and
// no such text climbs out of the zone folder or names one of its tables ("zone.tab").
bool HasZoneNameForm(const QString& name) {
    if (name.isEmpty() || name.startsWith(u'/') || name.endsWith(u'/') ||
        name.contains(QStringLiteral("//"))) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
               u == u'_' || u == u'+' || u == u'-' || u == u'/';
    });
}

// The names of the regular files under the zone folder that have a zone name's form, links
// to them included (QDir::Files leaves out FIFOs, devices and broken links); the copies of the
// whole tree for other clocks ("posix", "right"), links to folders and the machine's own
// setting ("localtime") left out.
void CollectZoneNames(const QDir& folder, const QString& prefix, QSet<QString>& names) {
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString name = prefix + entry.fileName();
        if (!HasZoneNameForm(name)) {
            continue;
        }
        if (!entry.isDir()) {
            if (name != QLatin1String("localtime")) {
                names.insert(name);
            }
        } else if (!entry.isSymLink() && name != QLatin1String("posix") &&
                   name != QLatin1String("right")) {
            CollectZoneNames(QDir(entry.filePath()), name + u'/', names);
        }
    }
}

const QSet<QString>& ZoneNames() {
    static const QSet<QString> names = [] {
        QSet<QString> found;
        CollectZoneNames(QDir(QStringLiteral("/usr/share/zoneinfo")), QString(), found);
        return found;
    }();
    return names;
}

// The zone by its name, kept on each thread for the charts after it: making one takes the
// toolkit's lock of its zone data, for which the threads of a batch of sky charts queued
// (40,000 charts at random places took 0.75 s instead of 0.15 s on 15 cores). The kept zones
// share the toolkit's copy of each zone's changes; past 512 of them, more than the place list
// has, they go.
const QTimeZone& ZoneNamed(const QString& name) {
    thread_local QHash<QString, QTimeZone> zones;
    const auto found = zones.constFind(name);
    if (found != zones.constEnd()) {
        return *found;
    }
    if (zones.size() >= 512) {
        zones.clear();
    }
    return *zones.insert(name, QTimeZone(name.toUtf8()));
}

}  // namespace

bool IsZoneName(const QString& name) {
    return HasZoneNameForm(name) && ZoneNames().contains(name) && ZoneNamed(name).isValid();
}

ClockOffset ClockOffsetAt(const QString& zoneName, double longitudeDegrees,
                          const ephemeris::BirthMoment& clock) {
    const QTimeZone& zone = ZoneNamed(zoneName);
    if (!zone.isValid()) {
        throw std::invalid_argument("unknown time zone " + zoneName.toStdString());
    }
    // The clock time as if it were Universal Time: the Julian day with no offset taken off.
    const double days =
        ephemeris::JulianDayInZone(clock.year, clock.month, clock.day, 0) - kUnixEpochJulianDay;
    const double clockMs = std::round(days * double(kMsPerDay)) + double(clock.hour) * 3600000.0 +
                           double(clock.minute) * 60000.0;
    const auto local = qint64(std::clamp(clockMs, -kMaxMs, kMaxMs));

    // The offsets a day before and a day after cover any one change around the clock time,
    // even the day Samoa skipped; an offset fits when the moment it gives has that offset.
    const int before = OffsetAt(zone, local - kMsPerDay);
    const int after = OffsetAt(zone, local + kMsPerDay);
    const auto fits = [&](int offset) {
        return OffsetAt(zone, local - qint64(offset) * 1000) == offset;
    };
    int offset = before;  // a gap: the offset before the change
    if (fits(before) && fits(after)) {
        offset = std::max(before, after);  // a fold: the larger offset is the earlier moment
    } else if (fits(after)) {
        offset = after;
    }
    // A moment when that offset was in force, which in a gap is the day before.
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(
        fits(offset) ? local - qint64(offset) * 1000 : local - kMsPerDay, Qt::UTC);
    if (zone.abbreviation(moment) == QLatin1String("LMT")) {
        return {longitudeDegrees / 15, OffsetKind::LocalMean};
    }
    return {offset / 3600.0,
            zone.daylightTimeOffset(moment) > 0 ? OffsetKind::Daylight : OffsetKind::Standard};
}

}  // namespace places
