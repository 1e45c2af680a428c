// SPDX-License-Identifier: GPL-3.0-or-later
// The ephemeris of one chart: the time arguments, the seven planet azimuth lines with the
// sidereal time, and the Moon, for a birth date and clock time at a site.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ephemeris/site.h"

namespace ephemeris {

// The birth date and local clock time as the five fields give them.
struct BirthMoment {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
};

// The seven results of MoonPosition, in its order.
struct MoonResults {
    double ra = 0;   // apparent right ascension, degrees, 0 <= ra < 360
    double dec = 0;  // apparent declination, degrees
    double illuminatedFraction = 0;
    double distanceKm = 0;
    double node = 0;       // mean ascending node, degrees of date, 0 to 360
    double perigee = 0;    // mean perigee, degrees of date, 0 to 360
    double longitude = 0;  // apparent ecliptic longitude of date, degrees, not reduced
};

struct ChartEphemeris {
    double dateJd = 0;         // Julian day (UT) of the local midnight that begins the date
    double march21Jd = 0;      // the same for 21 March of the birth year
    double momentJd = 0;       // the birth moment, UT
    double siderealHours = 0;  // local sidereal time, hours, 0 to 24
    std::vector<std::string> planetLines;  // Merkur to Neptun, as ListPlanetAzimuths writes them
    MoonResults moon;
};

// The Julian days (UT) of a birth in the zone (hours east of Greenwich).
struct BirthDays {
    double dateJd = 0;     // the local midnight that begins the date
    double march21Jd = 0;  // the same for 21 March of the birth year
    double momentJd = 0;   // the birth moment
};
BirthDays BirthJulianDays(const BirthMoment& birth, double zoneHours);

// The chart's ephemeris in the order the chart asks for it; the planet lines take the given
// decimal separator.
ChartEphemeris ComputeChartEphemeris(const BirthMoment& birth, const Site& site,
                                     char decimalSeparator = '.');

}  // namespace ephemeris
