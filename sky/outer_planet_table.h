// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of the table of Jupiter, Saturn and Uranus, shared by the program that computes it
// at build time (sky/make_outer_planet_table.cpp) and the one that reads it
// (sky/outer_planets.cpp).
//
// What it holds: the planets' heliocentric rectangular coordinates from the VSOP87 theory
// (P. Bretagnon and G. Francou, Astron. Astrophys. 202, 309, 1988) as libnova computes it
// (ln_get_*_helio_coords, whose series are a little shorter than the complete theory's: 0.01"
// for Uranus at J2000.0; ecliptic and equinox of J2000.0, turned onto the FK5 frame by Meeus's
// equation 32.3), turned from the ecliptic onto the mean equator of J2000.0 by the FK5 obliquity
// 23 26'21.448". Axes x to the equinox, z to the pole of that equator; astronomical units; time
// Terrestrial Time as Julian day (VSOP87's TDB, which is within 2 ms of it).
//
// How: the span is cut into intervals of kIntervalDays days; in each, every coordinate is a
// Chebyshev series of kCoefficients terms in x = 2 (t - start) / kIntervalDays - 1, fitted at the
// kCoefficients Chebyshev nodes (the way JPL's ephemerides are distributed). Stored as Series,
// planet by planet (kPlanets order), interval by interval, then x, y, z: kTable, a C++ array
// whose coefficients make-outer-planet-table writes as exact hexadecimal literals, its length
// checked against kSeries when it is compiled.
//
// Fit: within 0.0035" of libnova's values seen from the Earth at the planets' nearest (6e-8,
// 9e-8 and 2.5e-7 AU) at 30000 random moments; tests/sky/outer_planets_test.cpp holds it to
// 0.005". The rest is terms of VSOP87 with periods of weeks and amplitudes of a few thousandths
// of an arcsecond, which no interval this long follows. How close VSOP87 comes to the sky is
// measured by tools/accuracy.
#pragma once

#include <array>
#include <cstddef>

#include "sky/sky_of_date.h"

namespace sky::outer_planet_table {

// Jupiter, Saturn and Uranus: the planets in the table, in its order.
inline constexpr std::size_t kPlanets = 3;
inline constexpr std::size_t kCoordinates = 3;
inline constexpr std::size_t kCoefficients = 22;
inline constexpr double kIntervalDays = 512;

// Terrestrial Time, Julian day: the sky's years on every clock within kZoneReachHours of
// Universal Time (sky/sky_of_date.h), with days to spare before, for the light time, and the
// end of the last interval after.
inline constexpr double kFirstJd = 2451545.0 - 365250 - 16;
inline constexpr std::size_t kIntervals = 1428;  // 731136 days: to 2817415

// A day to spare either side covers Delta T (0.02 days in 1000, 0.05 in 3000) and the light
// time (Uranus's, 0.12 days).
static_assert(kFirstJd <= kFirstLocalJd - kZoneReachHours / 24 - 1);
static_assert(kFirstJd + kIntervals * kIntervalDays >= kEndLocalJd + kZoneReachHours / 24 + 1);

// One coordinate over one interval, coefficients in AU from the zeroth up: the two largest (up
// to 20 AU) as doubles, the others (below 0.2 AU) as floats, whose rounding adds less than
// 1e-8 AU and halves the table.
struct Series {
    std::array<double, 2> leading;
    std::array<float, kCoefficients - 2> trailing;
};
static_assert(sizeof(Series) == 2 * sizeof(double) + (kCoefficients - 2) * sizeof(float));

inline constexpr std::size_t kSeriesPerInterval = kCoordinates;
inline constexpr std::size_t kSeries = kPlanets * kIntervals * kSeriesPerInterval;

// The table, kSeries series (written at build time, in the build folder).
extern const Series kTable[];

}  // namespace sky::outer_planet_table
