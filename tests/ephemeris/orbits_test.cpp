#include "ephemeris/orbits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

struct Elements {
    double a, e, D0, i, node, perihelion, meanAnomaly;
};

Elements ElementsOf(const char* name, double T) {
    Elements el{-1, -1, -1, -1, -1, -1, -1};
    OrbitalElements(name, T, el.a, el.e, el.D0, el.i, el.node, el.perihelion, el.meanAnomaly);
    return el;
}

TEST(OrbitalElements, AtJ2000TheConstantsOfTheTable) {
    struct Case {
        const char* name;
        Elements expected;
    };
    const Case cases[] = {
        {"Erde", {1.000001018, 0.01670862, 0, 0, 0, 102.937348, 357.5291}},
        {"Merkur", {0.38709831, 0.205632, 6.72, 7.004986, 48.330893, 77.456119, 174.7948}},
        {"Jupiter", {5.202603, 0.048495, 196.88, 1.3033, 100.464, 14.3313, 20.0202}},
        {"Neptun", {30.110387, 0.008988, 67, 1.77, 131.784, 48.1237, 256.225}},
    };
    for (const Case& c : cases) {
        const Elements el = ElementsOf(c.name, 0);
        EXPECT_EQ(el.a, c.expected.a) << c.name;
        EXPECT_EQ(el.e, c.expected.e) << c.name;
        EXPECT_EQ(el.D0, c.expected.D0) << c.name;
        EXPECT_EQ(el.i, c.expected.i) << c.name;
        EXPECT_EQ(el.node, c.expected.node) << c.name;
        EXPECT_EQ(el.perihelion, c.expected.perihelion) << c.name;
        EXPECT_EQ(el.meanAnomaly, c.expected.meanAnomaly) << c.name;
    }
}

TEST(OrbitalElements, RatesPerCentury) {
    // A century after J2000.0 Merkur has made 415 revolutions and 72.5157° more.
    const Elements merkur = ElementsOf("Merkur", 1);
    EXPECT_NEAR(merkur.meanAnomaly, 174.7948 + 72.5157, 1e-9);
    EXPECT_NEAR(merkur.e, 0.205632 + 0.000020406, 1e-15);
    const Elements saturn = ElementsOf("Saturn", -1);
    EXPECT_NEAR(saturn.meanAnomaly, std::fmod(317.0207 - 1221.54725 + 4 * 360, 360), 1e-9);
    EXPECT_NEAR(saturn.node, 113.666 - 0.877, 1e-12);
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
    const ephemeris::OrbitPoint jupiter = ephemeris::EvaluateOrbitPoint(ephemeris::Body::Jupiter, T);
    EXPECT_NEAR(jupiter.trueAnomaly, 0, 1e-9);
    EXPECT_NEAR(jupiter.radius, jupiter.a * (1 - jupiter.e), 1e-12);
}

}  // namespace
