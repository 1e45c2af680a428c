// SPDX-License-Identifier: GPL-3.0-or-later
// The lines between bodies of the wheel that stand roughly opposite each other.
#pragma once

#include "chart_geometry.h"
#include "ephemeris/chart_bodies.h"

#include <QPoint>
#include <array>
#include <vector>

namespace chart {

// A line between two bodies of the angle list roughly opposite each other.
struct Opposition {
    ephemeris::ChartBody first = ephemeris::ChartBody::Sonne;
    ephemeris::ChartBody second = ephemeris::ChartBody::Sonne;
    QPoint from;
    QPoint to;
};

// Pairs of listed bodies (Sonne, Merkur to Neptun, Mond) whose wheel angles lie more than 170
// and less than 190 degrees apart, the difference taken once into 0 to 360; with their lines
// from radius Ri - 8 n - 20 of the body with list number n.
std::vector<Opposition> FindOppositions(
    const std::array<double, ephemeris::kListedBodyCount>& angles, const ChartGeometry& g);

}  // namespace chart
