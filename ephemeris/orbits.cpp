// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/orbits.h"

#include <cmath>

#include "ephemeris/angles.h"
#include "ephemeris/bodies.h"

namespace ephemeris {

// Turns a body's table row into a point on its ellipse. EvaluateOrbitPoint starts from
// MeanElements, which has ReduceMeanAnomaly fold the mean anomaly into one turn, then solves for
// the eccentric anomaly and derives radius and true anomaly from it. Angles are in degrees except
// the eccentric anomaly, kept in radians.
double EccentricAnomaly(double meanAnomalyRadians, double e) {
    constexpr int kMaxSteps = 39;
    double previous = 0;
    double current = 0;
    for (int step = 0; step < kMaxSteps; ++step) {
        current = meanAnomalyRadians + e * std::sin(previous);
        // The error shrinks by at least the factor e per step, so near-circular orbits stop early;
        // with e = 0 the second pass already finds no change.
        if (std::fabs(current - previous) < 1e-7) {
            break;
        }
        previous = current;
    }
    return current;
}

double ReduceMeanAnomaly(double accumulator) {
    // trunc in double: the quotient of a far-off date does not fit an integer.
    double m = accumulator - 360 * std::trunc(accumulator / 360);
    if (m < 0) {
        m += 360;
    }
    return m;
}

OrbitPoint MeanElements(Body body, double T) {
    const OrbitRow& row = RowOf(body).orbit;
    OrbitPoint p;
    p.a = row.a;
    p.e = row.e0 + row.e1 * T;
    p.D0 = row.D0;
    p.i = row.i0 + row.i1 * T;
    p.node = row.node0 + row.node1 * T;
    p.perihelion = row.perihelion0 + row.perihelion1 * T;
    const double accumulator =
        row.meanAnomalyRevolutions == 0
            ? row.meanAnomaly0 + row.meanAnomalyRate * T
            : (row.meanAnomalyRevolutions * T + row.meanAnomaly0) + row.meanAnomalyRate * T;
    p.meanAnomaly = ReduceMeanAnomaly(accumulator);
    return p;
}

OrbitPoint EvaluateOrbitPoint(Body body, double T) {
    OrbitPoint p = MeanElements(body, T);
    const double E = EccentricAnomaly(DegreesToRadians(p.meanAnomaly), p.e);
    p.eccentricAnomalyRadians = E;
    // Runs from a(1 - e) at E = 0 to a(1 + e) at E = π.
    p.radius = p.a * (1 - p.e * std::cos(E));
    // tan(v/2) = sqrt((1 + e) / (1 - e)) tan(E/2), principal value: -180 < v < 180.
    p.trueAnomaly =
        2 *
        std::atan(std::sqrt(std::fabs((1 + p.e) / (1 - p.e))) * std::sin(E / 2) / std::cos(E / 2)) *
        kDegreesPerRadian;
    p.argumentOfLatitude = p.trueAnomaly + p.perihelion - p.node;
    return p;
}

}  // namespace ephemeris
