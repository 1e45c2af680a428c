// SPDX-License-Identifier: GPL-3.0-or-later
// Geocentric position of the Moon (truncated ELP-2000/82 after Meeus, Astronomical Algorithms,
// ch. 45).
#pragma once

#include "ephemeris/angles.h"

namespace ephemeris {

// The Moon at the Julian day jd, all of date: apparent right ascension ra (0 <= ra < 360) and
// declination dec on the true equator and equinox of date (nutation in longitude and obliquity
// applied), the illuminated fraction of the disc (0 new to 1 full), the distance between the
// centres of Earth and Moon in km, the longitudes of the mean ascending node and of the mean
// perigee on the mean ecliptic and equinox of date (0 to 360), and the apparent ecliptic
// longitude of date, not reduced (it may lie a few degrees below 0 or above 360).
void MoonPosition(double jd, double& ra, double& dec, double& illuminatedFraction,
                  double& distanceKm, double& node, double& perigee, double& longitude);

// The Moon's mean elements at one moment, each reduced to 0..360.
struct LunarArguments {
    double T = 0;                 // Julian centuries from J2000.0
    double meanLongitude = 0;     // L'
    double elongation = 0;        // D
    double sunAnomaly = 0;        // M
    double moonAnomaly = 0;       // M'
    double latitudeArgument = 0;  // F
    double a1 = 0;                // action of Venus
    double a2 = 0;                // action of Jupiter
    double a3 = 0;
    double eccentricity = 0;  // E, the factor of the terms in M, not reduced
};

// The sums of the three series with their additive terms, in the tables' units: longitude and
// latitude in 0.000001°, distance in 0.001 km.
struct LunarSums {
    double longitude = 0;
    double latitude = 0;
    double distance = 0;
};

LunarArguments EvaluateLunarArguments(double jd);
LunarSums EvaluateLunarSums(const LunarArguments& arguments);

// Phase angle of the Moon (Sun–Moon–Earth), degrees, not reduced.
double LunarPhaseAngle(const LunarArguments& arguments);

}  // namespace ephemeris
