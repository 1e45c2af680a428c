// SPDX-License-Identifier: GPL-3.0-or-later
// Julian day of a calendar date and local mean sidereal time: the time arguments every chart
// computation starts from.
#pragma once

#include <cstdint>

namespace ephemeris {

// Greenwich mean sidereal time at 0 h UT on J2000.0 and its gain per day since then, hours
// (IAU 1982, Aoki et al.), and the sidereal hours in one solar hour.
inline constexpr double kSiderealHoursAtJ2000 = 6.6973745583;
inline constexpr double kSiderealGainHoursPerDay = 0.06570982442;
inline constexpr double kSiderealHoursPerSolarHour = 1.00273790935;

// Julian day (Universal Time) of the local midnight that begins the date, in the zone given in
// hours east of Greenwich. Julian calendar up to 4 October 1582, Gregorian from 15 October 1582;
// years are counted arithmetically (year 0 precedes year 1) and months and days outside their
// usual ranges roll over through the formula.
double JulianDayInZone(std::int32_t year, std::int32_t month, std::int32_t day, double zoneHours);

// JulianDayInZone in the program-wide zone SiteTimeZone.
double JulianDay(std::int32_t year, std::int32_t month, std::int32_t day);

// Local mean sidereal time in hours, 0 to 24 inclusive, for an east longitude in degrees, hours
// of Universal Time counted from the given Julian day, and that Julian day.
double LocalSiderealTime(double longitude, double hours, double julianDay);

}  // namespace ephemeris
