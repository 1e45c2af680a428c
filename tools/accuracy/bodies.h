// SPDX-License-Identifier: GPL-3.0-or-later
// The ten bodies the chart puts on its wheel, by the chart's own numbering (ephemeris::ChartBody),
// with the report's English labels.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "ephemeris/chart_bodies.h"

namespace accuracy {

using ephemeris::ChartBody;
using ephemeris::IndexOf;
inline constexpr std::size_t kBodyCount = ephemeris::kChartBodyCount;
inline constexpr std::size_t kPlanetCount = ephemeris::kPlanets.size();

// The report's labels, by chart body.
inline constexpr std::array<std::string_view, kBodyCount> kBodyNames{
    "Sun", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Moon", "Node"};

// The chart has the planets and the Moon as right ascension and declination, but the Sun and the
// node only as a longitude on the ecliptic (latitude 0), so those two are compared there.
inline constexpr bool OnEcliptic(std::size_t body) {
    return body == IndexOf(ChartBody::Sonne) || body == IndexOf(ChartBody::Knoten);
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

using SkyPlaces = std::array<BodyPlace, kBodyCount>;  // by chart body

}  // namespace accuracy
