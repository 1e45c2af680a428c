// Julian day of a calendar date and local mean sidereal time: the time arguments every chart
// computation starts from.
#pragma once

#include <cstdint>

// Julian day (Universal Time) of the local midnight that begins the date. Julian calendar up to
// 4 October 1582, Gregorian from 15 October 1582; years are counted arithmetically (year 0
// precedes year 1) and months and days outside their usual ranges roll over through the formula.
// Takes off the program-wide time-zone offset SiteTimeZone (hours east of Greenwich).
double JulianDay(std::int32_t year, std::int32_t month, std::int32_t day);

namespace ephemeris {
// JulianDay for the zone given in hours east of Greenwich.
double JulianDayInZone(std::int32_t year, std::int32_t month, std::int32_t day, double zoneHours);
}  // namespace ephemeris

// Local mean sidereal time in hours, 0 to 24 inclusive, for an east longitude in degrees, hours
// of Universal Time counted from the given Julian day, and that Julian day.
double LocalSiderealTime(double longitude, double hours, double julianDay);
