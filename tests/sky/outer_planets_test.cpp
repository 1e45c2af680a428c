// SPDX-License-Identifier: GPL-3.0-or-later
// The table of Jupiter, Saturn and Uranus against libnova's VSOP87, from which it was computed,
// at random moments, at the ends of its span and across the joins of its intervals; and
// against values of the complete VSOP87 theory published by its authors and by J. Meeus.
#include <erfa.h>
#include <gtest/gtest.h>
#include <libnova/jupiter.h>
#include <libnova/saturn.h>
#include <libnova/uranus.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "sky/outer_planet_table.h"
#include "sky/outer_planets.h"

namespace {

namespace table = sky::outer_planet_table;
using sky::OuterPlanet;
using Position = std::array<double, 3>;

constexpr double kRadiansPerArcsecond = M_PI / 180 / 3600;

struct Planet {
    OuterPlanet planet;
    const char* name;
    void (*helio)(double, ln_helio_posn*);
    double nearestAu;  // the least distance from the Earth
};

constexpr std::array<Planet, 3> kPlanets{{
    {OuterPlanet::Jupiter, "Jupiter", ln_get_jupiter_helio_coords, 3.9},
    {OuterPlanet::Saturn, "Saturn", ln_get_saturn_helio_coords, 8.0},
    {OuterPlanet::Uranus, "Uranus", ln_get_uranus_helio_coords, 17.2},
}};

// The fit's tolerance: 0.005" seen from the Earth at the planet's nearest, in AU.
double ToleranceAu(const Planet& p) {
    return 0.005 * kRadiansPerArcsecond * p.nearestAu;
}

// Ecliptic longitude and latitude (radians) and distance (AU) of J2000.0 to rectangular
// coordinates on the mean equator of J2000.0 by the FK5 obliquity, 23 26'21.448".
Position Equatorial(double l, double b, double r) {
    const double e = 84381.448 * kRadiansPerArcsecond;
    const double y = r * std::cos(b) * std::sin(l);
    const double z = r * std::sin(b);
    return {r * std::cos(b) * std::cos(l), std::cos(e) * y - std::sin(e) * z,
            std::sin(e) * y + std::cos(e) * z};
}

Position Libnova(const Planet& p, double terrestrialJd) {
    ln_helio_posn h{};
    p.helio(terrestrialJd, &h);
    return Equatorial(h.L * M_PI / 180, h.B * M_PI / 180, h.R);
}

Position Table(const Planet& p, double terrestrialJd) {
    const auto position = sky::OuterPlanetHeliocentric(p.planet, terrestrialJd);
    EXPECT_TRUE(position.has_value()) << p.name << " " << terrestrialJd;
    return position.value_or(Position{});
}

double Distance(const Position& a, const Position& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The sky's first and last moments on the clocks furthest east and west, as TT (with Delta T
// at the end, 0.05 days).
constexpr double kSkyFirstJd = sky::kFirstLocalJd - sky::kZoneReachHours / 24;
constexpr double kSkyLastJd = sky::kEndLocalJd + sky::kZoneReachHours / 24 + 0.06;
const double kTableEndJd = table::kFirstJd + table::kIntervals * table::kIntervalDays;

TEST(OuterPlanets, WithinToleranceOfLibnovaEverywhere) {
    std::mt19937_64 random(20261221);
    std::uniform_real_distribution<double> anywhere(table::kFirstJd, kTableEndJd);
    std::uniform_int_distribution<std::size_t> join(1, table::kIntervals - 1);
    std::vector<double> moments{table::kFirstJd, kSkyFirstJd, kSkyLastJd,
                                std::nextafter(kTableEndJd, 0), 2451545.0};
    for (int i = 0; i < 300; ++i) {
        moments.push_back(anywhere(random));
        // Either side of a join of two intervals, and on it.
        const double boundary = table::kFirstJd + join(random) * table::kIntervalDays;
        for (const double offset : {-1e-6, 0.0, 1e-6}) {
            moments.push_back(boundary + offset);
        }
    }
    for (const Planet& p : kPlanets) {
        double largest = 0;
        for (const double jd : moments) {
            const double off = Distance(Table(p, jd), Libnova(p, jd));
            EXPECT_LT(off, ToleranceAu(p)) << p.name << " at JD " << jd;
            largest = std::max(largest, off);
        }
        RecordProperty(std::string(p.name) + "_largest_au", std::to_string(largest));
    }
}

TEST(OuterPlanets, NothingOutsideTheSpan) {
    for (const Planet& p : kPlanets) {
        EXPECT_FALSE(sky::OuterPlanetHeliocentric(p.planet, std::nextafter(table::kFirstJd, 0)));
        EXPECT_FALSE(sky::OuterPlanetHeliocentric(p.planet, kTableEndJd));
        EXPECT_FALSE(sky::OuterPlanetHeliocentric(p.planet, NAN));
        EXPECT_FALSE(sky::OuterPlanetHeliocentric(p.planet, INFINITY));
    }
}

// The check values that the authors distribute with VSOP87 (file vsop87.chk, Bureau des
// longitudes/IMCCE), for J2000.0 (2451545.0 TDB), where the ecliptic and equinox of J2000.0
// and of date coincide: longitude and latitude in radians, distance in AU, in VSOP87's own
// dynamical frame, which Meeus's equation 32.3 turns onto FK5 (here with T = 0). libnova's
// series leave out the theory's smallest terms: a few thousandths of an arcsecond here for
// Jupiter and Saturn, 0.01" and 4e-7 AU for Uranus.
TEST(OuterPlanets, TheTheorysCheckValuesAtJ2000) {
    struct Check {
        const Planet& planet;
        double l, b, r;
        double toleranceArcseconds, toleranceAu;
    };
    const std::array<Check, 3> checks{{
        {kPlanets[0], 0.6334614186, -0.0205001039, 4.9653813154, 0.005, 1e-7},
        {kPlanets[1], 0.7980038761, -0.0401984149, 9.1838483715, 0.005, 2e-7},
        {kPlanets[2], 5.5225485803, -0.0119527838, 19.9240482667, 0.02, 5e-7},
    }};
    for (const Check& c : checks) {
        const double fk5L =
            c.l + (-0.09033 + 0.03916 * (std::cos(c.l) + std::sin(c.l)) * std::tan(c.b)) *
                      kRadiansPerArcsecond;
        const double fk5B = c.b + 0.03916 * (std::cos(c.l) - std::sin(c.l)) * kRadiansPerArcsecond;
        Position expected = Equatorial(fk5L, fk5B, c.r);
        Position table = Table(c.planet, 2451545.0);
        EXPECT_NEAR(eraSepp(expected.data(), table.data()) / kRadiansPerArcsecond, 0,
                    c.toleranceArcseconds)
            << c.planet.name;
        EXPECT_NEAR(eraPm(table.data()), c.r, c.toleranceAu) << c.planet.name;
    }
}

// J. Meeus, Astronomical Algorithms, 2nd ed. (Willmann-Bell, 1998), example 32.b: Saturn's
// heliocentric longitude on 1999 July 26, 0 h TD, from the complete VSOP87, is 39.9723901 on
// the FK5 ecliptic and equinox of date. The table's place is carried there by the IAU 1976
// precession and obliquity, the FK5 system's, as the book does.
TEST(OuterPlanets, SaturnsLongitudeOfDateAsMeeusGivesIt) {
    const double jd = 2451385.5;
    Position j2000 = Table(kPlanets[1], jd);
    double precession[3][3];
    eraPmat76(jd, 0, precession);
    double ofDate[3];
    eraRxp(precession, j2000.data(), ofDate);
    const double e = eraObl80(jd, 0);
    const double y = std::cos(e) * ofDate[1] + std::sin(e) * ofDate[2];
    const double longitude = eraAnp(std::atan2(y, ofDate[0])) * 180 / M_PI;
    EXPECT_NEAR(longitude, 39.9723901, 0.01 / 3600);
}

}  // namespace
