// SPDX-License-Identifier: GPL-3.0-or-later
// The ten bodies of the chart's wheel, in one numbering for the chart model, its drawing, its
// JSON and the accuracy tool: the Sun, the seven planets Merkur to Neptun, the Moon and the
// Moon's ascending node, in the order of their icons ho1 to ho10.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "ephemeris/bodies.h"

namespace ephemeris {

enum class ChartBody { Sonne, Merkur, Venus, Mars, Jupiter, Saturn, Uranus, Neptun, Mond, Knoten };

inline constexpr std::size_t kChartBodyCount = 10;
// The bodies of the chart's angle list, Sonne to Mond; the node is placed apart.
inline constexpr std::size_t kListedBodyCount = 9;

struct ChartBodyRow {
    ChartBody body;
    const char* name;            // as the chart's users know it
    const char* icon;            // the built-in icon's resource name
    std::optional<Body> planet;  // the planets only
};

inline constexpr std::array<ChartBodyRow, kChartBodyCount> kChartBodies{{
    {ChartBody::Sonne, "Sonne", "ho1", std::nullopt},
    {ChartBody::Merkur, "Merkur", "ho2", Body::Merkur},
    {ChartBody::Venus, "Venus", "ho3", Body::Venus},
    {ChartBody::Mars, "Mars", "ho4", Body::Mars},
    {ChartBody::Jupiter, "Jupiter", "ho5", Body::Jupiter},
    {ChartBody::Saturn, "Saturn", "ho6", Body::Saturn},
    {ChartBody::Uranus, "Uranus", "ho7", Body::Uranus},
    {ChartBody::Neptun, "Neptun", "ho8", Body::Neptun},
    {ChartBody::Mond, "Mond", "ho9", std::nullopt},
    {ChartBody::Knoten, "Knoten", "ho10", std::nullopt},
}};

// The body's position in kChartBodies, and so in every array indexed by chart body.
constexpr std::size_t IndexOf(ChartBody body) {
    return static_cast<std::size_t>(body);
}
static_assert([] {
    for (std::size_t n = 0; n < kChartBodies.size(); ++n) {
        if (IndexOf(kChartBodies[n].body) != n) {
            return false;
        }
    }
    return true;
}());

// The wheel angles of the ten bodies, degrees clockwise from the top of the wheel (the south
// point, where the meridian stands), by chart body.
using WheelAngles = std::array<double, kChartBodyCount>;

// The chart body of planet k in planet order (0 Merkur to 6 Neptun).
constexpr ChartBody ChartPlanet(std::size_t k) {
    return static_cast<ChartBody>(IndexOf(ChartBody::Merkur) + k);
}

// The chart body of a planet.
constexpr ChartBody ChartPlanet(Body planet) {
    return ChartPlanet(PlanetIndex(planet));
}

// The chart's own number of a listed body, 1 (Sonne) to 9 (Mond), which also sets the radius
// of its end of an opposition line and of a planet's icon.
constexpr int ListNumber(ChartBody body) {
    return static_cast<int>(body) + 1;
}

}  // namespace ephemeris
