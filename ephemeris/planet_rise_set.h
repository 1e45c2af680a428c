// SPDX-License-Identifier: GPL-3.0-or-later
// Local clock times at which a planet rises and sets on the site, from its right ascension and
// declination at one moment.
#pragma once

namespace ephemeris {

// Marker written to both times when the planet stays above the horizon all day.
inline constexpr double kNeverSets = -2;
// Marker written to both times when the planet stays below the horizon all day.
inline constexpr double kNeverRises = -1;

// Rising and setting time in local clock hours (0 <= t, below 24 for zones under 12 hours) for a
// body at right ascension ra and declination dec (degrees) at the Julian day jd, seen from the
// site at latitude and east longitude (degrees) in the zone (hours east of Greenwich).
void RiseAndSetTimes(double latitude, double longitude, double zone, double ra, double dec,
                     double jd, double& rise, double& set);

}  // namespace ephemeris
