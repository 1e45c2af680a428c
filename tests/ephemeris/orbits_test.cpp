// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/orbits.h"
#include "by_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace ephemeris;

namespace {

struct Elements {
    double a, e, D0, i, node, perihelion, meanAnomaly;
};

Elements ElementsOf(const char* name, double T) {
    Elements el{-1, -1, -1, -1, -1, -1, -1};
    OrbitalElements(name, T, el.a, el.e, el.D0, el.i, el.node, el.perihelion, el.meanAnomaly);
    return el;
}

// Worked examples of Meeus, Astronomical Algorithms (2nd ed.): Example 31.a, Merkur's elements
// of date on 2065 June 24.0 (L, a, e, i, node, perihelion; M = L - perihelion), from series
// with quadratic terms the table leaves out; Example 25.a, the Sun on 1992 October 13.0
// (Earth's e and mean anomaly, its mean longitude L0 + 180; no perihelion given).
TEST(OrbitalElements, WorkedExamples) {
    struct Case {
        const char* name;
        double jd;
        Elements expected;
        double meanLongitude;
    };
    const Case cases[] = {
        {"Merkur",
         2475460.5,
         {0.387098310, 0.20564510, 6.72, 7.006171, 49.107650, 78.475382, 125.019319},
         203.494701},
        {"Erde", 2448908.5, {1.000001018, 0.016711668, 0, 0, 0, -1, 278.99397}, 201.80720 + 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Elements el = ElementsOf(c.name, (c.jd - 2451545) / 36525);
        EXPECT_NEAR(el.a, c.expected.a, 1e-9);
        EXPECT_NEAR(el.e, c.expected.e, 5e-7);
        EXPECT_NEAR(el.i, c.expected.i, 2e-5);
        EXPECT_NEAR(el.node, c.expected.node, 2e-4);
        EXPECT_NEAR(el.meanAnomaly, c.expected.meanAnomaly, 1e-4);
        EXPECT_NEAR(el.meanAnomaly + el.perihelion, c.meanLongitude, 2e-4);
        if (c.expected.perihelion >= 0) {
            EXPECT_NEAR(el.perihelion, c.expected.perihelion, 2e-4);
        }
        EXPECT_EQ(el.D0, c.expected.D0);
    }
}

// The apparent diameters at 1 AU are twice the semidiameters of Meeus, Astronomical Algorithms,
// table 55.A (equatorial for the giant planets).
TEST(OrbitalElements, DiametersAtOneAstronomicalUnit) {
    struct Case {
        const char* name;
        double semidiameter;
    };
    for (const Case& c :
         {Case{"Merkur", 3.36}, Case{"Venus", 8.34}, Case{"Mars", 4.68}, Case{"Jupiter", 98.44},
          Case{"Saturn", 82.73}, Case{"Uranus", 35.02}, Case{"Neptun", 33.50}}) {
        EXPECT_DOUBLE_EQ(ElementsOf(c.name, 0).D0, 2 * c.semidiameter) << c.name;
    }
}

TEST(OrbitalElements, UnknownNameLeavesTheElementsAndGivesMeanAnomalyZero) {
    const Elements el = ElementsOf("Pluto", 0.5);
    EXPECT_EQ(el.a, -1);
    EXPECT_EQ(el.e, -1);
    EXPECT_EQ(el.D0, -1);
    EXPECT_EQ(el.i, -1);
    EXPECT_EQ(el.node, -1);
    EXPECT_EQ(el.perihelion, -1);
    EXPECT_EQ(el.meanAnomaly, 0);
}

TEST(OrbitalElements, MeanAnomalyReduction) {
    struct Case {
        double accumulator, expected;
    };
    for (const Case& c : {Case{-725, 355}, Case{720, 0}, Case{-720, 0}, Case{0, 0},
                          Case{359.5, 359.5}, Case{725, 5}, Case{-0.25, 359.75}}) {
        EXPECT_EQ(ephemeris::ReduceMeanAnomaly(c.accumulator), c.expected) << c.accumulator;
    }
}

TEST(EccentricAnomaly, Examples) {
    EXPECT_NEAR(EccentricAnomaly(1, 0.2056), 1.190945, 1e-6);
    EXPECT_EQ(EccentricAnomaly(0.5, 0), 0.5);
    EXPECT_EQ(EccentricAnomaly(0, 0.2056), 0);
    EXPECT_EQ(EccentricAnomaly(5e-8, 0.2056), 5e-8);  // below the tolerance: one step
}

TEST(EccentricAnomaly, SolvesKeplersEquationForMerkurEverywhere) {
    for (int degree = 0; degree < 360; ++degree) {
        const double m = degree * std::numbers::pi / 180;
        const double e = EccentricAnomaly(m, 0.205632);
        EXPECT_NEAR(e - 0.205632 * std::sin(e), m, 1e-7) << degree;
    }
}

TEST(EccentricAnomaly, NonConvergingIterationEndsFinite) {
    // An eccentricity far above 1 never settles; the 39th iterate is returned.
    EXPECT_TRUE(std::isfinite(EccentricAnomaly(1, 500)));
}

TEST(OrbitPoint, AtJ2000) {
    const ephemeris::OrbitPoint merkur = ephemeris::EvaluateOrbitPoint(ephemeris::Body::Merkur, 0);
    EXPECT_NEAR(merkur.eccentricAnomalyRadians, 3.066228, 1e-6);
    EXPECT_NEAR(merkur.radius, 0.466472, 1e-6);
    EXPECT_NEAR(merkur.argumentOfLatitude, 205.6196, 1e-4);
    const ephemeris::OrbitPoint earth = ephemeris::EvaluateOrbitPoint(ephemeris::Body::Erde, 0);
    EXPECT_NEAR(earth.radius, 0.983308, 1e-6);
    EXPECT_NEAR(earth.argumentOfLatitude, 100.3821, 1e-4);
    EXPECT_EQ(earth.i, 0);
    EXPECT_EQ(earth.node, 0);
}

TEST(OrbitPoint, AtPerihelion) {
    // Jupiter's mean anomaly is 0 where 20.0202 + 3034.69015 T = 360.
    const double T = (360 - 20.0202) / 3034.69015;
    const ephemeris::OrbitPoint jupiter =
        ephemeris::EvaluateOrbitPoint(ephemeris::Body::Jupiter, T);
    EXPECT_NEAR(jupiter.trueAnomaly, 0, 1e-9);
    EXPECT_NEAR(jupiter.radius, jupiter.a * (1 - jupiter.e), 1e-12);
}

}  // namespace
