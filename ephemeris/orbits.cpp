#include "ephemeris/orbits.h"

#include <array>
#include <cmath>
#include <string_view>

#include "ephemeris/angles.h"

namespace {

// One row of the element table: each element is its value at J2000.0 plus a rate per Julian
// century. For the inner bodies the mean-anomaly rate is split into whole revolutions and the
// remainder, evaluated as (revolutions × T + constant) + remainder × T.
struct ElementRow {
    std::string_view name;
    double a;
    double e0, e1;
    double i0, i1;
    double node0, node1;
    double perihelion0, perihelion1;
    double meanAnomaly0, meanAnomalyRevolutions, meanAnomalyRate;
    double D0;
};

// Mean orbital elements for J2000.0, rates per Julian century (after Meeus, Astronomical
// Algorithms, and the Explanatory Supplement; the outer planets with shorter constants).
// clang-format off
constexpr std::array<ElementRow, 8> kElements{{
//   body       a            e           e rate        i         i rate      node       node rate  perihelion  rate        M         M revs  M rate      D0
    {"Erde",    1.000001018, 0.01670862, -0.000042037, 0,        0,          0,         0,         102.937348, 1.7195269,  357.5291, 35640,  359.0503,   0},
    {"Merkur",  0.38709831,  0.205632,    0.000020406, 7.004986,  0.0018215, 48.330893, 1.186189,  77.456119,  1.5564775,  174.7948, 149400, 72.5157,    6.72},
    {"Venus",   0.72332982,  0.00677188, -0.000047766, 3.394662,  0.0010037, 76.67992,  0.901119,  131.563707, 1.4022188,  50.4161,  58320,  197.8108,   16.68},
    {"Mars",    1.523679342, 0.09340062,  0.000090483, 1.849726, -0.000601,  49.558093, 0.7720923, 336.060234, 1.8410331,  19.373,   19080,  59.8554,    9.36},
    {"Jupiter", 5.202603,    0.048495,    0.000163,    1.3033,   -0.0055,    100.464,   1.021,     14.3313,    1.6126,     20.0202,  0,      3034.69015, 196.88},
    {"Saturn",  9.55491,     0.055509,   -0.000347,    2.4889,   -0.0037,    113.666,   0.877,     93.0568,    1.9638,     317.0207, 0,      1221.54725, 165.46},
    {"Uranus",  19.218446,   0.046296,   -0.000027,    0.7732,    0.0008,    74.006,    0.521,     173.0052,   1.4864,     141.0499, 0,      428.37768,  70.04},
    {"Neptun",  30.110387,   0.008988,    0.000006,    1.77,     -0.0093,    131.784,   1.102,     48.1237,    1.4263,     256.225,  0,      218.45704,  67},
}};
// clang-format on

}  // namespace

void OrbitalElements(const std::string& name, double T, double& a, double& e, double& D0, double& i,
                     double& node, double& perihelion, double& meanAnomaly) {
    double accumulator = 0;
    for (const ElementRow& row : kElements) {
        if (name != row.name) {
            continue;
        }
        a = row.a;
        e = row.e0 + row.e1 * T;
        D0 = row.D0;
        i = row.i0 + row.i1 * T;
        node = row.node0 + row.node1 * T;
        perihelion = row.perihelion0 + row.perihelion1 * T;
        accumulator =
            row.meanAnomalyRevolutions == 0
                ? row.meanAnomaly0 + row.meanAnomalyRate * T
                : (row.meanAnomalyRevolutions * T + row.meanAnomaly0) + row.meanAnomalyRate * T;
        break;
    }
    meanAnomaly = ephemeris::ReduceMeanAnomaly(accumulator);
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

OrbitPoint EvaluateOrbitPoint(const std::string& name, double T) {
    OrbitPoint p;
    OrbitalElements(name, T, p.a, p.e, p.D0, p.i, p.node, p.perihelion, p.meanAnomaly);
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
