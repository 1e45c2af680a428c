// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/calendar.h"

#include <cmath>

#include "ephemeris/angle_reduction.h"
#include "ephemeris/site.h"

namespace ephemeris {

// The classical Julian-day formula (Meeus, Astronomical Algorithms, ch. 7), with the year moved
// by -4 and the century count by 48 so that every truncated quantity is non-negative from
// 1 March -4712 on: -1524.5 + 1461 = -63.5 and (Y' + 4800) / 100 = (y + 88) / 100.
// Integers are carried in 64 bits: the date key and the shifted year and month leave 32 bits for
// far-off years and months, and a wrapped key would pick the wrong calendar.
double JulianDayInZone(std::int32_t year, std::int32_t month, std::int32_t day, double zoneHours) {
    const std::int64_t key = std::int64_t{year} * 10000 + std::int64_t{month} * 100 + day;
    std::int64_t y = 0;
    std::int64_t m = 0;
    if (month > 2) {
        y = std::int64_t{year} + 4712;
        m = std::int64_t{month} + 1;
    } else {
        y = std::int64_t{year} + 4711;
        m = std::int64_t{month} + 13;
    }
    double b = -63.5;
    if (key >= 15821015) {
        const double a = std::trunc(static_cast<double>(y + 88) / 100);
        b = (b + 38 - a) + std::trunc(0.25 * a);
    }
    const double t1 = std::trunc(365.25 * static_cast<double>(y));
    const double t2 = std::trunc(30.6001 * static_cast<double>(m));
    return ((t2 + t1) + day) + b - zoneHours / 24;
}

double JulianDay(std::int32_t year, std::int32_t month, std::int32_t day) {
    return JulianDayInZone(year, month, day, SiteTimeZone);
}

// Greenwich mean sidereal time at 0 h UT, 24110.54841 s + 8640184.812866 s T + 0.093104 s T²
// (IAU 1982, Aoki et al.), in hours per day since J2000.0, plus the east longitude and the
// sidereal hours elapsed since the Julian day; the cubic term is left out.
double LocalSiderealTime(double longitude, double hours, double julianDay) {
    const double days = julianDay - 2451545.0;
    const double greenwich =
        1.938587419e-14 * (days * days) + (kSiderealGainHoursPerDay * days + kSiderealHoursAtJ2000);
    const double theta = longitude / 15 + greenwich + kSiderealHoursPerSolarHour * hours;
    // Up from below 0 first, then down from above 24: 0 stays 0, 24 and 48 give 24.
    return ReduceFromAbove(ReduceFromBelow(theta, 24.0), 24.0);
}

}  // namespace ephemeris
