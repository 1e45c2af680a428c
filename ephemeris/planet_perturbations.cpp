// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/planet_perturbations.h"

#include "ephemeris/angles.h"

#include <array>
#include <cmath>

namespace ephemeris {

namespace {

// Sums the series in its written order, sin before cos at each multiple; absent terms are
// skipped rather than added as zeros.
double Evaluate(const PerturbationSeries& series, const PerturbationHarmonics& h) {
    double sum = series.constant;
    for (std::size_t k = 0; k < series.harmonics.size(); ++k) {
        const Harmonic& term = series.harmonics[k];
        if (term.sinCoefficient != 0) {
            sum += term.sinCoefficient * h.sines[k];
        }
        if (term.cosCoefficient != 0) {
            sum += term.cosCoefficient * h.cosines[k];
        }
    }
    return sum;
}

}  // namespace

PerturbationHarmonics EvaluatePerturbationHarmonics(double jd) {
    const double s = kPi * (jd - 2438000.5) / 9600;
    PerturbationHarmonics h{};
    for (std::size_t k = 0; k < h.sines.size(); ++k) {
        const double angle = static_cast<double>(k + 1) * s;
        h.sines[k] = std::sin(angle);
        h.cosines[k] = std::cos(angle);
    }
    return h;
}

void EvaluatePerturbations(const Perturbations& series, const PerturbationHarmonics& harmonics,
                           double& radiusCorrection, double& longitudeCorrection) {
    radiusCorrection = Evaluate(series.radiusMilliAu, harmonics);
    longitudeCorrection = Evaluate(series.longitudeArcminutes, harmonics);
}

}  // namespace ephemeris
