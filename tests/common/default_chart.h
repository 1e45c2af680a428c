// SPDX-License-Identifier: GPL-3.0-or-later
// The default chart, 27 December 1571, 15:00 at "Weil der Stadt, D" (48.75° N, 8.87° E, one
// hour east), and its numbers as the program has always computed them.
#pragma once

#include "ephemeris/chart_ephemeris.h"
#include "ephemeris/site.h"

#include <string>
#include <vector>

inline constexpr ephemeris::BirthMoment kDefaultBirth{1571, 12, 27, 15, 0};
inline constexpr ephemeris::Site kDefaultSite{48.75, 8.87, 1};

// The planet lines Merkur to Neptun, azimuths with five decimals.
inline const std::vector<std::string> kDefaultPlanetLines{
    "37.45912", "26.07763", "120.02725", "322.21712", "84.14405", "35.05828", "228.81614"};

inline constexpr double kDefaultMomentJd = 2295226.083333;   // ±1e-6
inline constexpr double kDefaultDateJd = 2295225.458333;     // ±1e-6
inline constexpr double kDefaultMarch21Jd = 2294944.458333;  // ±1e-6
inline constexpr double kDefaultSiderealHours = 21.597876;   // ±1e-6
inline constexpr double kDefaultMoonRa = 62.8658;            // ±5e-5
inline constexpr double kDefaultMoonDec = 16.6021;           // ±5e-5
inline constexpr double kDefaultMoonNode = 122.7572;         // ±5e-5
