// SPDX-License-Identifier: GPL-3.0-or-later
#include "ephemeris/planet_position.h"
#include "by_name.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ephemeris/orbits.h"
#include "ephemeris/planet_perturbations.h"

using namespace ephemeris;

namespace {

// A marker placed in outputs before a call. It lies outside the ranges of angles, hours and
// minutes, and a double holds it exactly, so EXPECT_EQ can tell an output that was never written.
constexpr double kUnset = 777;

// Every output of one PlanetPosition call, seeded with kUnset so that a field the call skips stays
// recognisable. The record has twelve fields and needs twelve initialisers: one left out would
// start at its own default instead of the marker.
struct Position {
    double rise = kUnset, set = kUnset, ra = kUnset, dec = kUnset;
    PlanetEphemeris record{kUnset, kUnset, kUnset, kUnset, kUnset, kUnset,
                           kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
};

Position PositionOf(const std::string& name, double jd, double latitude = 48.75,
                    double longitude = 8.87, double zone = 1) {
    Position p;
    PlanetPosition(name, p.rise, p.set, jd, p.ra, p.dec, latitude, longitude, zone, p.record);
    return p;
}

// Flattens the four loose outputs and the twelve record fields into bit patterns. Unlike ==, this
// tells -0.0 from 0.0 and lets identical NaNs match. A field added to PlanetEphemeris escapes the
// comparison until it is listed here and the size 16 is raised.
std::array<std::uint64_t, 16> Bits(const Position& p) {
    const PlanetEphemeris& r = p.record;
    const std::array<double, 16> values{p.rise,
                                        p.set,
                                        p.ra,
                                        p.dec,
                                        r.HelioLongitude,
                                        r.HelioRadius,
                                        r.GeoDistance,
                                        r.GeoLongitude,
                                        r.GeoLatitude,
                                        r.RaHours,
                                        r.RaMinutes,
                                        r.DecDegrees,
                                        r.DecMinutes,
                                        r.ApparentDiameter,
                                        r.Magnitude,
                                        r.HelioLatitude};
    std::array<std::uint64_t, 16> bits{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        bits[i] = std::bit_cast<std::uint64_t>(values[i]);
    }
    return bits;
}

bool SameBits(const Position& a, const Position& b) {
    return Bits(a) == Bits(b);
}

TEST(PlanetPosition, JupiterAndMerkurAtJ2000) {
    const Position jupiter = PositionOf("Jupiter", 2451545.0);
    EXPECT_NEAR(jupiter.record.HelioLongitude, 36.299, 5e-4);
    EXPECT_NEAR(jupiter.record.HelioRadius, 4.9656, 5e-5);
    EXPECT_NEAR(jupiter.record.GeoDistance, 4.6213, 5e-5);
    EXPECT_NEAR(jupiter.ra, 23.876, 5e-4);
    // 23.876° / 15 = 1.5917 h, which splits into 1 h and 0.5917 × 60 ≈ 35.50 min.
    EXPECT_EQ(jupiter.record.RaHours, 1);
    EXPECT_NEAR(jupiter.record.RaMinutes, 35.503, 5e-4);
    EXPECT_NEAR(jupiter.dec, 8.601, 5e-4);
    // 196.88 is twice Jupiter's semidiameter of 98.44 at 1 AU; dividing by the distance in AU
    // gives about 42.6 here.
    EXPECT_NEAR(jupiter.record.ApparentDiameter, 196.88 / jupiter.record.GeoDistance, 1e-12);

    const Position merkur = PositionOf("Merkur", 2451545.0);
    EXPECT_NEAR(merkur.ra, 272.095, 5e-4);
    EXPECT_NEAR(merkur.dec, -24.421, 5e-4);
    EXPECT_EQ(merkur.record.RaHours, 18);
    // Truncation goes toward zero, so -24.421° gives -24 and the rest keeps the sign: -0.421 × 60
    // ≈ -25.3.
    EXPECT_EQ(merkur.record.DecDegrees, -24);
    EXPECT_NEAR(merkur.record.DecMinutes, -25.27, 1e-2);
}

TEST(PlanetPosition, NamesOutsideTheListAreVenus) {
    const Position venus = PositionOf("Venus", 2295226.0833333);
    for (const char* name : {"merkur", "Pluto", "", "Venus "}) {
        // Bit equality shows that the fallback runs the same computation as Venus in all sixteen
        // outputs, not merely one that lands close to it.
        EXPECT_TRUE(SameBits(PositionOf(name, 2295226.0833333), venus)) << '"' << name << '"';
    }
}

TEST(PlanetPosition, EarthWritesOnlyItsHeliocentricPlace) {
    const double jd = 2295226.0833333;  // December 1571
    const Position earth = PositionOf("Erde", jd);
    const ephemeris::OrbitPoint orbit =
        ephemeris::EvaluateOrbitPoint(ephemeris::Body::Erde, (jd - 2451545) / 36525);
    // Exact equality holds only while PlanetPosition passes the same T, in Julian centuries from
    // J2000 (here about -4.28), to the same orbit evaluation.
    EXPECT_EQ(earth.record.HelioRadius, orbit.radius);
    EXPECT_EQ(earth.record.HelioLatitude, 0);
    // These thirteen outputs must keep the marker, so a caller asking for Earth cannot read a rise
    // time, a geocentric place or a magnitude from the result. The heliocentric longitude is
    // missing from the list because Earth does write it.
    for (const double untouched :
         {earth.rise, earth.set, earth.ra, earth.dec, earth.record.GeoDistance,
          earth.record.GeoLongitude, earth.record.GeoLatitude, earth.record.RaHours,
          earth.record.RaMinutes, earth.record.DecDegrees, earth.record.DecMinutes,
          earth.record.ApparentDiameter, earth.record.Magnitude}) {
        EXPECT_EQ(untouched, kUnset);
    }
}

// Meeus, Astronomical Algorithms (2nd ed.), Example 25.a: on 1992 October 13.0 the Sun's true
// longitude of date is 199.90988° at 0.99766 AU. Earth stands opposite, and its longitude on
// the equinox of J2000.0 is larger by the general precession of 7.218 years, 50.29" a year.
TEST(PlanetPosition, EarthOnTheEquinoxOfJ2000) {
    const Position earth = PositionOf("Erde", 2448908.5);
    // 19.90988° + 0.10083° = 20.01071°. The tolerance is about a fiftieth of the precession term,
    // so a longitude left on the equinox of date would fail.
    EXPECT_NEAR(earth.record.HelioLongitude, 199.90988 - 180 + 7.218 * 50.29 / 3600, 2e-3);
    EXPECT_NEAR(earth.record.HelioRadius, 0.99766, 2e-5);
}

// The sexagesimal fields are the truncated hours and degrees of ra and dec and their signed rest.
TEST(PlanetPosition, SexagesimalFieldsSplitRightAscensionAndDeclination) {
    for (const char* name : {"Merkur", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptun"}) {
        for (const double jd : {2295226.0833333, 2451545.0, 2460400.25, 2439000.5}) {
            const Position p = PositionOf(name, jd);
            const PlanetEphemeris& r = p.record;
            EXPECT_GE(p.ra, 0);
            EXPECT_LT(p.ra, 360);
            EXPECT_GE(r.RaHours, 0);
            EXPECT_LE(r.RaHours, 23);
            EXPECT_GE(r.RaMinutes, 0);
            EXPECT_LT(r.RaMinutes, 60);
            EXPECT_NEAR(r.RaHours + r.RaMinutes / 60, p.ra / 15, 1e-12);
            // Truncation, not floor: floor would turn -24.4 into -25 and make the minutes
            // positive.
            EXPECT_EQ(r.DecDegrees, std::trunc(p.dec));
            EXPECT_LT(std::fabs(r.DecMinutes), 60);
            // Between -1° and 0° the whole degrees are zero, so the minutes alone carry the sign.
            // Testing for a negative product lets either factor be zero.
            EXPECT_FALSE(r.DecMinutes * p.dec < 0) << name << ' ' << jd;
            EXPECT_NEAR(r.DecDegrees + r.DecMinutes / 60, p.dec, 1e-12);
            EXPECT_GE(r.HelioLongitude, 0);
            EXPECT_LE(r.HelioLongitude, 360);
            EXPECT_GE(r.GeoLongitude, 0);
            EXPECT_LT(r.GeoLongitude, 360);
        }
    }
}

TEST(PlanetPerturbations, SeriesAtTheirZeroAndQuarterArgument) {
    struct Case {
        const char* name;
        double jd, radius, longitude;
    };
    // S = 0: the constant plus the cosine coefficients; S = π/2 for Jupiter's longitude.
    const Case cases[] = {
        {"Jupiter", 2438000.5, 0.2, 0.9},
        {"Saturn", 2438000.5, -12.6, -11.4},
        {"Uranus", 2438000.5, -23.4, -48.9},
        {"Neptun", 2438000.5, -52.6, 34.2},
    };
    for (const Case& c : cases) {
        // Starting from the marker shows that the series assigns its outputs: adding to them would
        // give 777.2 for Jupiter's radius instead of 0.2.
        double radius = kUnset;
        double longitude = kUnset;
        PlanetPerturbations(c.name, c.jd, radius, longitude);
        EXPECT_NEAR(radius, c.radius, 1e-12) << c.name;
        EXPECT_NEAR(longitude, c.longitude, 1e-12) << c.name;
    }
    double radius = 0;
    double longitude = 0;
    // 4800 days after the zero date S has grown by π/2, so the sine terms, which vanish in the
    // cases above, now enter the longitude.
    PlanetPerturbations("Jupiter", 2438000.5 + 4800, radius, longitude);
    EXPECT_NEAR(longitude, 8.4, 1e-12);
}

// For these names nothing is written, not even zero, so a caller has to initialise both values
// itself. The lowercase "jupiter" shows that matching is case-sensitive and that, unlike in
// PlanetPosition, an unmatched name has no fallback planet.
TEST(PlanetPerturbations, InnerPlanetsAreLeftAlone) {
    for (const char* name : {"Merkur", "Venus", "Mars", "Erde", "jupiter"}) {
        double radius = kUnset;
        double longitude = kUnset;
        PlanetPerturbations(name, 2451545.0, radius, longitude);
        EXPECT_EQ(radius, kUnset) << name;
        EXPECT_EQ(longitude, kUnset) << name;
    }
}

}  // namespace
