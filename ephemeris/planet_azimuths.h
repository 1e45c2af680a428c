// SPDX-License-Identifier: GPL-3.0-or-later
// The azimuths of the seven planets seen from the site at the birth moment, as text lines for
// the chart, one per planet in the order Merkur, Venus, Mars, Jupiter, Saturn, Uranus, Neptun.
#pragma once

#include <string>
#include <vector>

#include "ephemeris/bodies.h"
#include "ephemeris/planet_position.h"

namespace ephemeris {

// What the seven lines of one chart share.
struct AzimuthMoment {
    PlanetMoment planets{};    // what the planets' places share at the birth moment
    double siderealHours = 0;  // local sidereal time, hours, 0 to 24
    // The site's horizon: the latitude's sine and cosine.
    double sinLatitude = 0;
    double cosLatitude = 0;
};

// momentJd is the birth moment in Universal Time, clockHours the local clock time, dateJd the
// Julian day of the date's local midnight; latitude and east longitude in degrees, zone in hours
// east of Greenwich.
AzimuthMoment EvaluateAzimuthMoment(double momentJd, double clockHours, double dateJd,
                                    double latitude, double longitude, double zone);

// The work for one planet: appends its azimuth (degrees from the south point toward the west,
// 0 <= A < 360, five decimals, decimalSeparator in place of the point) to lines.
void AddPlanetAzimuth(std::vector<std::string>& lines, Body body, const AzimuthMoment& moment,
                      char decimalSeparator);

// AddPlanetAzimuth for the seven planets, Merkur to Neptun; returns the local sidereal time of
// the moment in hours.
double ListPlanetAzimuths(std::vector<std::string>& lines, double momentJd, double clockHours,
                          double dateJd, double latitude, double longitude, double zone,
                          char decimalSeparator = '.');

// Azimuth in degrees from the south point toward the west, 0 <= A < 360, of a body at right
// ascension raRadians and declination decRadians, at local sidereal time siderealHours, seen
// from the latitude whose sine and cosine are given: the planet list's horizon rule (the
// chart's Moon has its own, MoonAzimuth in ephemeris/classic_wheel.h).
double HorizonAzimuth(double siderealHours, double sinLatitude, double cosLatitude,
                      double raRadians, double decRadians);

// The azimuth with exactly five decimals and the given decimal separator, independent of the
// C locale.
std::string FormatAzimuth(double azimuth, char decimalSeparator);

// A planet line read back as the chart reads it: the whole text, decimalSeparator in place of
// the point. Throws std::runtime_error for a line that is not a number.
double ReadPlanetLine(const std::string& line, char decimalSeparator);

}  // namespace ephemeris
