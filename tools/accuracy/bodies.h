// SPDX-License-Identifier: GPL-3.0-or-later
// The ten bodies the chart puts on its wheel, in the order of its body list (Sun, the seven
// planets, the Moon), with the Moon's ascending node last.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace accuracy {

inline constexpr std::size_t kBodyCount = 10;
inline constexpr std::size_t kSun = 0;
inline constexpr std::size_t kFirstPlanet = 1;  // Mercury; the seven planets follow in order
inline constexpr std::size_t kPlanetCount = 7;
inline constexpr std::size_t kMoon = 8;
inline constexpr std::size_t kNode = 9;

inline constexpr std::array<std::string_view, kBodyCount> kBodyNames{
    "Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Moon", "Node"};

// The chart has the planets and the Moon as right ascension and declination, but the Sun and the
// node only as a longitude on the ecliptic (latitude 0), so those two are compared there.
inline constexpr bool OnEcliptic(std::size_t body) {
    return body == kSun || body == kNode;
}

// A point on the sphere in degrees: right ascension and declination, or ecliptic longitude and
// latitude, as OnEcliptic says for its body.
struct SpherePoint {
    double longitude = 0;
    double latitude = 0;
};

// One body as one side of the comparison sees it.
struct BodyPlace {
    SpherePoint position;
    double wheelAngle = 0;  // degrees clockwise from the top of the wheel
};

using SkyPlaces = std::array<BodyPlace, kBodyCount>;

}  // namespace accuracy
