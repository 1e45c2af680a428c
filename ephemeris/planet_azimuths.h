// SPDX-License-Identifier: GPL-3.0-or-later
// The azimuths of the seven planets seen from the site at the birth moment, as text lines for
// the chart, one per planet in the order Merkur, Venus, Mars, Jupiter, Saturn, Uranus, Neptun.
#pragma once

#include <string>
#include <vector>

#include "ephemeris/bodies.h"

// Appends the azimuth of the named planet (degrees from the south point toward the west,
// 0 <= A < 360, five decimals, decimalSeparator in place of the point) to lines. momentJd is the
// birth moment in Universal Time, clockHours the local clock time, dateJd the Julian day of the
// date's local midnight; latitude, east longitude in degrees, zone in hours east of Greenwich.
void AddPlanetAzimuth(std::vector<std::string>& lines, const std::string& name, double momentJd,
                      double clockHours, double dateJd, double latitude, double longitude,
                      double zone, char decimalSeparator);

// Appends the seven planets' azimuth lines, Merkur to Neptun, and returns the local sidereal time
// of the moment in hours.
double ListPlanetAzimuths(std::vector<std::string>& lines, double momentJd, double clockHours,
                          double dateJd, double latitude, double longitude, double zone,
                          char decimalSeparator = '.');

namespace ephemeris {

// AddPlanetAzimuth for a body.
void AddPlanetAzimuth(std::vector<std::string>& lines, Body body, double momentJd,
                      double clockHours, double dateJd, double latitude, double longitude,
                      double zone, char decimalSeparator);

// Azimuth in degrees from the south point toward the west, 0 <= A < 360, of a body at right
// ascension raRadians and declination decRadians, at local sidereal time siderealHours, seen
// from latitude (degrees).
double HorizonAzimuth(double siderealHours, double raRadians, double decRadians, double latitude);

// The azimuth with exactly five decimals and the given decimal separator, independent of the
// C locale.
std::string FormatAzimuth(double azimuth, char decimalSeparator);

}  // namespace ephemeris
