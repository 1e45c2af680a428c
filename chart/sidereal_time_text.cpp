#include "sidereal_time_text.h"

#include <QTime>
#include <cmath>

namespace chart {

namespace {

constexpr qint64 kMillisecondsPerDay = 86'400'000;

// Qt's long time format ends in a time-zone name ("t"); a sidereal time has none.
QString WithoutTimeZone(const QString& format) {
    QString result;
    bool quoted = false;
    for (const QChar ch : format) {
        if (ch == u'\'') {
            quoted = !quoted;
        }
        if (!quoted && ch == u't') {
            continue;
        }
        result += ch;
    }
    return result.trimmed();
}

}  // namespace

QString FormatSiderealTime(double lstHours, const QLocale& locale) {
    const double fraction = lstHours / 24;
    // The sidereal time lies within 0 to 24 h; anything else is shown as midnight.
    const bool inRange = std::isfinite(fraction) && std::abs(fraction) <= 1;
    qint64 milliseconds =
        inRange ? qint64(std::llround(fraction * double(kMillisecondsPerDay))) : 0;
    milliseconds %= kMillisecondsPerDay;
    if (milliseconds < 0) {
        milliseconds += kMillisecondsPerDay;
    }
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(milliseconds));
    return locale.toString(time, WithoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

char PlanetListSeparator(const QLocale& locale) {
    const QString separator = locale.decimalPoint();
    if (separator.size() == 1 && separator[0].unicode() < 0x80) {
        return char(separator[0].unicode());
    }
    return '.';
}

}  // namespace chart
