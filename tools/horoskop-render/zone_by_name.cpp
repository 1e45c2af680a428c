// SPDX-License-Identifier: GPL-3.0-or-later
#include "zone_by_name.h"

#include "ephemeris/calendar.h"
#include "failure.h"
#include "order.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr double kUnixEpochJulianDay = 2440587.5;  // 1970-01-01 0h UT
constexpr qint64 kMsPerDay = 86400000;
// About 270,000 years either side of 1970: far inside what QDateTime counts, far beyond
// what the time-zone data knows.
constexpr double kMaxDays = 1e8;

// The zone's offset in seconds at a moment in milliseconds since 1970 UT.
int OffsetAt(const QTimeZone& zone, qint64 ms) {
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
}

}  // namespace

double ZoneHoursAt(const QString& name, std::int32_t year, std::int32_t month, std::int32_t day,
                   std::int32_t hour, std::int32_t minute) {
    const QTimeZone zone(name.toUtf8());
    if (!zone.isValid()) {
        throw ZoneError{QStringLiteral("unknown time zone \"%1\"").arg(Excerpt(name))};
    }
    // The clock time as if it were Universal Time: the Julian day with no offset taken off.
    const double days = ephemeris::JulianDayInZone(year, month, day, 0) - kUnixEpochJulianDay;
    const double clockMs =
        std::round(days * double(kMsPerDay)) + double(hour) * 3600000.0 + double(minute) * 60000.0;
    if (!(std::abs(clockMs) < kMaxDays * double(kMsPerDay))) {
        throw ZoneError{QStringLiteral("the time-zone data of \"%1\" cannot place the year %2")
                            .arg(Excerpt(name))
                            .arg(year)};
    }
    const auto clock = qint64(clockMs);

    // The offsets a day before and a day after cover any one change around the clock time;
    // an offset fits when the moment it gives has that offset.
    const int before = OffsetAt(zone, clock - kMsPerDay);
    const int after = OffsetAt(zone, clock + kMsPerDay);
    const auto fits = [&](int offset) {
        return OffsetAt(zone, clock - qint64(offset) * 1000) == offset;
    };
    int offset = before;  // a gap: the offset before the change
    if (fits(before) && fits(after)) {
        offset = std::max(before, after);  // a fold: the larger offset is the earlier moment
    } else if (fits(after)) {
        offset = after;
    }
    return offset / 3600.0;
}

}  // namespace render
