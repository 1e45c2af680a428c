// SPDX-License-Identifier: GPL-3.0-or-later
// Visual magnitude of a planet from its distances to the Sun and to Earth and its phase angle,
// with the tilt of Saturn's rings.
#pragma once

#include <string>

#include "ephemeris/bodies.h"

// Magnitude of the planet "Merkur" .. "Neptun" at distance r from the Sun and delta from Earth,
// with Earth at R from the Sun (all AU). Saturn also needs T (Julian centuries from J2000.0) and
// its declination dec and right ascension ra in degrees (equator of date). Other names leave
// magnitude untouched.
void PlanetMagnitude(const std::string& name, double r, double delta, double R, double T,
                     double dec, double ra, double& magnitude);

namespace ephemeris {
// The same with a body's terms.
double EvaluateMagnitude(const MagnitudeTerms& terms, double r, double delta, double R, double T,
                         double dec, double ra);
}  // namespace ephemeris
