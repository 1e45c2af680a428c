// SPDX-License-Identifier: GPL-3.0-or-later
// Periodic corrections of the outer planets' mean orbits: short series in the argument
// S = π (JD - 2438000.5) / 9600 radians (fundamental period 19200 days from 1962 December 2.0).
#pragma once

#include <array>

#include "ephemeris/bodies.h"

namespace ephemeris {
// sin k S and cos k S for k = 1 .. 11 at one moment, the same for every planet's series.
struct PerturbationHarmonics {
    std::array<double, 11> sines;
    std::array<double, 11> cosines;
};

PerturbationHarmonics EvaluatePerturbationHarmonics(double jd);

// Corrections of an outer planet's mean orbit from its series and the harmonics of the moment:
// the radius in thousandths of an AU and the heliocentric ecliptic longitude in minutes of arc
// (added after the precession step).
void EvaluatePerturbations(const Perturbations& series, const PerturbationHarmonics& harmonics,
                           double& radiusCorrection, double& longitudeCorrection);
}  // namespace ephemeris
