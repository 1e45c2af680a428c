// SPDX-License-Identifier: GPL-3.0-or-later
// Periodic corrections of the outer planets' mean orbits: short series in the argument
// S = π (JD - 2438000.5) / 9600 radians (fundamental period 19200 days from 1962 December 2.0).
#pragma once

#include <array>
#include <string>

#include "ephemeris/bodies.h"

// Corrections of the mean orbit of "Jupiter", "Saturn", "Uranus" or "Neptun" at the Julian day
// jd: the radius in thousandths of an AU and the heliocentric ecliptic longitude in minutes of
// arc (added after the precession step). Other names leave both untouched.
void PlanetPerturbations(const std::string& name, double jd, double& radiusCorrection,
                         double& longitudeCorrection);

namespace ephemeris {
// sin k S and cos k S for k = 1 .. 11 at one moment, the same for every planet's series.
struct PerturbationHarmonics {
    std::array<double, 11> sines;
    std::array<double, 11> cosines;
};

PerturbationHarmonics EvaluatePerturbationHarmonics(double jd);

// The same as PlanetPerturbations for a body's series, from the harmonics of the moment.
void EvaluatePerturbations(const Perturbations& series, const PerturbationHarmonics& harmonics,
                           double& radiusCorrection, double& longitudeCorrection);
}  // namespace ephemeris
