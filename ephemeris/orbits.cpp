// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/orbits.h"

#include <cmath>
#include <optional>

#include "ephemeris/angles.h"
#include "ephemeris/bodies.h"

namespace {

void ElementsOf(const ephemeris::OrbitRow& row, double T, double& a, double& e, double& D0,
                double& i, double& node, double& perihelion, double& meanAnomaly) {
    a = row.a;
    e = row.e0 + row.e1 * T;
    D0 = row.D0;
    i = row.i0 + row.i1 * T;
    node = row.node0 + row.node1 * T;
    perihelion = row.perihelion0 + row.perihelion1 * T;
    const double accumulator =
        row.meanAnomalyRevolutions == 0
            ? row.meanAnomaly0 + row.meanAnomalyRate * T
            : (row.meanAnomalyRevolutions * T + row.meanAnomaly0) + row.meanAnomalyRate * T;
    meanAnomaly = ephemeris::ReduceMeanAnomaly(accumulator);
}

}  // namespace

void OrbitalElements(const std::string& name, double T, double& a, double& e, double& D0, double& i,
                     double& node, double& perihelion, double& meanAnomaly) {
    if (const std::optional<ephemeris::Body> body = ephemeris::BodyNamed(name)) {
        ElementsOf(ephemeris::RowOf(*body).orbit, T, a, e, D0, i, node, perihelion, meanAnomaly);
    } else {
        meanAnomaly = ephemeris::ReduceMeanAnomaly(0);
    }
}

double EccentricAnomaly(double meanAnomalyRadians, double e) {
    constexpr int kMaxSteps = 39;
    double previous = 0;
    double current = 0;
    for (int step = 0; step < kMaxSteps; ++step) {
        current = meanAnomalyRadians + e * std::sin(previous);
        if (std::fabs(current - previous) < 1e-7) {
            break;
        }
        previous = current;
    }
    return current;
}

namespace ephemeris {

double ReduceMeanAnomaly(double accumulator) {
    // trunc in double: the quotient of a far-off date does not fit an integer.
    double m = accumulator - 360 * std::trunc(accumulator / 360);
    if (m < 0) {
        m += 360;
    }
    return m;
}

OrbitPoint EvaluateOrbitPoint(Body body, double T) {
    OrbitPoint p;
    ElementsOf(RowOf(body).orbit, T, p.a, p.e, p.D0, p.i, p.node, p.perihelion, p.meanAnomaly);
    const double E = EccentricAnomaly(DegreesToRadians(p.meanAnomaly), p.e);
    p.eccentricAnomalyRadians = E;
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
