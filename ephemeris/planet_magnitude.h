// SPDX-License-Identifier: GPL-3.0-or-later
// Visual magnitude of a planet from its distances to the Sun and to Earth and its phase angle,
// with the tilt of Saturn's rings.
#pragma once

#include "ephemeris/bodies.h"

namespace ephemeris {
// Magnitude of a planet with its terms at distance r from the Sun and delta from Earth, with
// Earth at R from the Sun (all AU). The ring term also needs T (Julian centuries from J2000.0)
// and the declination dec and right ascension ra in degrees (equator of date).
double EvaluateMagnitude(const MagnitudeTerms& terms, double r, double delta, double R, double T,
                         double dec, double ra);
}  // namespace ephemeris
