// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/planet_magnitude.h"

#include <cmath>

#include "ephemeris/angle_reduction.h"
#include "ephemeris/angles.h"

// Magnitude formulas after Meeus, Astronomical Algorithms (1st ed.), ch. 40: m0 = 5 log10(r Δ)
// plus a phase term in the phase angle i (Sun–planet–Earth), and for Saturn the ring term in the
// sine s of the rings' tilt toward Earth.
double ephemeris::EvaluateMagnitude(const MagnitudeTerms& terms, double r, double delta, double R,
                                    double T, double dec, double ra) {
    const double product = r * delta;
    const double m0 = product > 0 ? 5 * std::log(std::fabs(product)) / std::log(10.0) : 0.0;
    double i = 0;
    if (product != 0) {
        // Rounding carries the cosine a little past ±1 when Sun, Earth and planet are aligned.
        const double c = ClampUnit((delta * delta + r * r - R * R) / (2 * delta * r));
        i = std::atan2(std::sqrt(1 - c * c), c) * kDegreesPerRadian;
    }
    // Term by term from the left, absent terms skipped.
    double magnitude = m0 + terms.constant;
    if (terms.linear != 0) {
        magnitude = magnitude + terms.linear * i;
    }
    if (terms.quadratic != 0) {
        magnitude = magnitude + terms.quadratic * i * i;
    }
    if (terms.cubic != 0) {
        magnitude = magnitude + terms.cubic * i * i * i;
    }
    if (terms.rings) {
        // Pole of the ring plane.
        const double poleRa = 40.66 + 4.319 * T;
        const double poleDec = 83.52 + 0.425 * T;
        const double s = -std::sin(DegreesToRadians(poleDec)) * std::sin(DegreesToRadians(dec)) -
                         std::cos(DegreesToRadians(poleDec)) * std::cos(DegreesToRadians(dec)) *
                             std::cos(DegreesToRadians(poleRa - ra));
        magnitude = magnitude - 2.6 * std::fabs(s) + 1.25 * s * s;
    }
    return magnitude;
}
