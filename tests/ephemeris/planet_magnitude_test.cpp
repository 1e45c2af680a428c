// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/planet_magnitude.h"
#include "by_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "ephemeris/orbits.h"
#include "ephemeris/planet_position.h"
#include "ephemeris/planet_rise_set.h"

using namespace ephemeris;

namespace {

double MagnitudeOf(const char* name, double r, double delta, double R, double T = 0, double dec = 0,
                   double ra = 0) {
    double magnitude = 99;
    PlanetMagnitude(name, r, delta, R, T, dec, ra, magnitude);
    return magnitude;
}

// The formulas are G. Müller's, as Meeus, Astronomical Algorithms (1st ed.), ch. 40 gives them.
TEST(PlanetMagnitude, Examples) {
    struct Case {
        const char* name;
        double r, delta, R, expected, tolerance;
    };
    const Case cases[] = {
        {"Jupiter", 5.2, 4.2, 1, -2.234, 5e-4},  // m0 = 6.696
        {"Uranus", 10, 10, 1, 3.15, 1e-12},
        {"Neptun", 10, 10, 1, 2.95, 1e-12},
        {"Jupiter", 0, 4.2, 1, -8.93, 1e-12},  // no distance term when r × Δ is 0
        // Opposition: phase angle 0.
        {"Mars", 1.5, 0.5, 1, 5 * std::log10(0.75) - 1.3, 1e-12},
        // Meeus's Example 41.a: Venus on 1992 December 20, i = 72.96°, m = -3.8.
        {"Venus", 0.724604, 0.910947, 0.98412316, -3.8, 0.05},
    };
    for (const Case& c : cases) {
        const double m = MagnitudeOf(c.name, c.r, c.delta, c.R);
        EXPECT_TRUE(std::isfinite(m)) << c.name;
        EXPECT_NEAR(m, c.expected, c.tolerance) << c.name;
    }
}

// Merkur as Müller wrote it, 1.16 + 0.02838 (i - 50) + 0.0001023 (i - 50)², at phase angles
// from 10° to 170°, with Venus between Sun and Earth, where the cosine rounds past -1.
TEST(PlanetMagnitude, PhaseAngleTerms) {
    constexpr double kDegree = std::numbers::pi / 180;
    for (const double i : {10.0, 50.0, 90.0, 120.0, 170.0}) {
        const double r = 0.4;
        const double delta = 1.0;
        const double R = std::sqrt(r * r + delta * delta - 2 * r * delta * std::cos(i * kDegree));
        const double muller =
            5 * std::log10(r * delta) + 1.16 + 0.02838 * (i - 50) + 0.0001023 * (i - 50) * (i - 50);
        // The constant term is Müller's 1.16 - 1.419 + 0.25575 = -0.00325, rounded to -0.003.
        EXPECT_NEAR(MagnitudeOf("Merkur", r, delta, R), muller, 3e-4) << i;
    }
    // The cosine rounds to -1.0000000000000002: i = 180, Venus at its faintest.
    const double behind = MagnitudeOf("Venus", 0.7, 0.3, 1);
    EXPECT_TRUE(std::isfinite(behind));
    EXPECT_GT(behind, MagnitudeOf("Venus", 0.7, 0.3, 0.4) + 2);
}

TEST(PlanetMagnitude, SaturnRingTerm) {
    // r = 9, Δ = 8, R = 1 puts Saturn in opposition (i = 0); m0 = 5 log10 72.
    const double m0 = 5 * std::log10(72.0);
    const double poleRa = 40.66;
    const double poleDec = 83.52;
    // Rings edge-on: s = 0.
    EXPECT_NEAR(MagnitudeOf("Saturn", 9, 8, 1, 0, 0, poleRa - 90), m0 - 8.68, 1e-12);
    // cos(δp - δ) = -1/2 with the planet at the pole's right ascension: s = 0.5.
    EXPECT_NEAR(MagnitudeOf("Saturn", 9, 8, 1, 0, poleDec - 120, poleRa), m0 - 8.68 - 1.3 + 0.3125,
                1e-12);
}

TEST(PlanetMagnitude, UnknownNameLeavesTheMagnitude) {
    EXPECT_EQ(MagnitudeOf("Erde", 1, 1, 1), 99);
    EXPECT_EQ(MagnitudeOf("Pluto", 1, 1, 1), 99);
}

TEST(PlanetMagnitude, PositionLowersNegativeMagnitudes) {
    for (const char* name : {"Jupiter", "Uranus"}) {
        double rise = 0, set = 0, ra = 0, dec = 0;
        PlanetEphemeris record{};
        PlanetPosition(name, rise, set, 2451545.0, ra, dec, 48.75, 8.87, 1, record);
        const double earth = ephemeris::EvaluateOrbitPoint(ephemeris::Body::Erde, 0).radius;
        const double plain = MagnitudeOf(name, record.HelioRadius, record.GeoDistance, earth);
        EXPECT_EQ(record.Magnitude, plain < 0 ? plain - 0.05 : plain) << name;
    }
}

// Rise and set with the literal loops, for comparison.
double LoopEventTime(double offset, double longitude, double zone, double ra, double jd) {
    double t = (ra - longitude) / 15 + offset;
    if (t > 24) {
        t -= 24;
    }
    if (t < 0) {
        t += 24;
    }
    t = t - 6.697374558;
    t = t - 0.06570982442 * (jd - 2451545);
    while (t > 24) {
        t -= 24;
    }
    t = t / 1.002737909 - 12 + zone;
    while (t < 0) {
        t += 24;
    }
    return t;
}

struct Times {
    double rise, set;
};

Times RiseSet(double latitude, double longitude, double zone, double ra, double dec, double jd) {
    Times t{};
    ephemeris::RiseAndSetTimes(latitude, longitude, zone, ra, dec, jd, t.rise, t.set);
    return t;
}

TEST(RiseAndSet, Example) {
    const Times t = RiseSet(52.5, 13.4, 1, 23.858, 8.591, 2451544.5);
    EXPECT_NEAR(t.rise, 12.278, 5e-4);
    EXPECT_NEAR(t.set, 1.755, 5e-4);
}

TEST(RiseAndSet, CircumpolarAndNeverRising) {
    struct Case {
        double latitude, dec, marker;
    };
    for (const Case& c :
         {Case{70, 25, ephemeris::kNeverSets}, Case{70, -25, ephemeris::kNeverRises},
          Case{89.9, 1, ephemeris::kNeverSets}}) {
        const Times t = RiseSet(c.latitude, 8.87, 1, 100, c.dec, 2451545.0);
        EXPECT_EQ(t.rise, c.marker) << c.dec;
        EXPECT_EQ(t.set, c.marker) << c.dec;
    }
}

// The hour-angle offset is acos(q) × 12/π: ±6 h for q = 0, 0 for q = 1 (rise and set
// coincide), ±12 h for q = -1; tan 7° tan 83° is exactly ±1 in double.
TEST(RiseAndSet, OffsetFromTheHourAngleLimit) {
    struct Case {
        double latitude, dec, offsetHours;
    };
    for (const Case& c : {Case{48.75, 0, 6}, Case{0, 20, 6}, Case{7, 83, 0}, Case{7, -83, 12}}) {
        const Times t = RiseSet(c.latitude, 8.87, 1, 100, c.dec, 2451545.0);
        EXPECT_NEAR(t.rise, LoopEventTime(c.offsetHours, 8.87, 1, 100, 2451545.0), 1e-12)
            << c.latitude << ' ' << c.dec;
        EXPECT_NEAR(t.set, LoopEventTime(-c.offsetHours, 8.87, 1, 100, 2451545.0), 1e-12)
            << c.latitude << ' ' << c.dec;
    }
}

TEST(RiseAndSet, EqualsTheLoopsAndStaysInTheDay) {
    for (const double jd : {2295226.0833333, 2451545.0, 2460400.25, 1e7, 3e6}) {
        for (double ra = 0; ra < 360; ra += 17.5) {
            for (const double dec : {-20.0, 0.0, 23.4}) {
                const Times t = RiseSet(48.75, 8.87, 1, ra, dec, jd);
                const double offset = std::acos(std::tan(48.75 * std::numbers::pi / 180) *
                                                std::tan(dec * std::numbers::pi / 180)) *
                                      12 / std::numbers::pi;
                EXPECT_EQ(t.rise, LoopEventTime(offset, 8.87, 1, ra, jd));
                EXPECT_EQ(t.set, LoopEventTime(-offset, 8.87, 1, ra, jd));
                EXPECT_GE(t.rise, 0);
                EXPECT_LT(t.rise, 24);
                EXPECT_GE(t.set, 0);
                EXPECT_LT(t.set, 24);
            }
        }
    }
}

}  // namespace
