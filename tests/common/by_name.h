// SPDX-License-Identifier: GPL-3.0-or-later
// The routines that take a body by its German name ("Erde", "Merkur", "Venus", "Mars",
// "Jupiter", "Saturn", "Uranus", "Neptun", whole and case-sensitive) and return through output
// parameters: thin wrappers over the Body-keyed routines, which the program itself calls.
// Only the core's tests use them, to check the routines by the names and in the form that
// their worked examples give; they are built into those tests, not into the core.
#pragma once

#include <string>
#include <vector>

#include "ephemeris/planet_position.h"

namespace ephemeris {

// Mean elements of the named body at T Julian centuries from J2000.0: semi-major axis a (AU),
// eccentricity e, diameter D0 at 1 AU (arcseconds), inclination i, node, longitude of perihelion
// and mean anomaly (degrees, 0 <= M < 360). For "Erde" i, node and D0 are 0. Any other name
// leaves all outputs but the mean anomaly untouched and gives a mean anomaly of 0.
void OrbitalElements(const std::string& name, double T, double& a, double& e, double& D0, double& i,
                     double& node, double& perihelion, double& meanAnomaly);

// Corrections of the mean orbit of "Jupiter", "Saturn", "Uranus" or "Neptun" at the Julian day
// jd: the radius in thousandths of an AU and the heliocentric ecliptic longitude in minutes of
// arc. Other names leave both untouched.
void PlanetPerturbations(const std::string& name, double jd, double& radiusCorrection,
                         double& longitudeCorrection);

// Magnitude of the planet "Merkur" .. "Neptun" as EvaluateMagnitude gives it; other names leave
// magnitude untouched.
void PlanetMagnitude(const std::string& name, double r, double delta, double R, double T,
                     double dec, double ra, double& magnitude);

// PlanetPosition of the named body; any name outside the eight is computed as "Venus".
void PlanetPosition(const std::string& name, double& rise, double& set, double jd, double& ra,
                    double& dec, double latitude, double longitude, double zone,
                    PlanetEphemeris& record);

// AddPlanetAzimuth of the named planet (any other name is computed as "Venus") for the moment
// and site as ListPlanetAzimuths takes them.
void AddPlanetAzimuth(std::vector<std::string>& lines, const std::string& name, double momentJd,
                      double clockHours, double dateJd, double latitude, double longitude,
                      double zone, char decimalSeparator);

}  // namespace ephemeris
