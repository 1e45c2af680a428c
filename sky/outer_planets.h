// SPDX-License-Identifier: GPL-3.0-or-later
// Jupiter, Saturn and Uranus from VSOP87, read from a table of Chebyshev series computed at
// build time (sky/outer_planet_table.h: source, frame, time scale, units and fit). A pure
// function: any thread may call it at any time.
#pragma once

#include <array>
#include <optional>

namespace sky {

enum class OuterPlanet { Jupiter, Saturn, Uranus };

// The planet's heliocentric position at the moment terrestrialJd (Julian day, TT): rectangular
// coordinates in astronomical units on the mean equator and equinox of J2000.0 (FK5); nothing
// outside the table's span (the sky's years 1000 to 3000) or for a moment not a number.
std::optional<std::array<double, 3>> OuterPlanetHeliocentric(OuterPlanet planet,
                                                             double terrestrialJd);

}  // namespace sky
