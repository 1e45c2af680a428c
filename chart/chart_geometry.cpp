// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_geometry.h"

#include "ephemeris/angles.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

constexpr double kMaxPixel = 1e6;

}  // namespace

int RoundToPixel(double value) {
    // std::clamp hands a NaN back unchanged and converting one to int is undefined, so it is
    // caught first.
    if (std::isnan(value)) {
        return 0;
    }
    return int(std::nearbyint(std::clamp(value, -kMaxPixel, kMaxPixel)));
}

ChartGeometry ChartGeometry::ForArea(QSize size) {
    ChartGeometry g;
    g.area = size;
    g.cx = size.width() / 2;
    g.cy = size.height() / 2;
    // A 600 by 400 area gives R 180, Rm 135 and Ri 90; a side under 40 pixels makes R negative.
    g.R = std::min(g.cx, g.cy) - 20;
    g.Rm = RoundToPixel(0.75 * g.R);
    g.Ri = RoundToPixel(0.5 * g.R);
    return g;
}

QPoint ChartGeometry::at(double theta, double r) const {
    const double radians = ephemeris::DegreesToRadiansPiFirst(theta);
    // Pixel rows count downwards, so the cosine is subtracted: 0 degrees points up, 90 to the
    // right.
    return {cx + RoundToPixel(r * std::sin(radians)), cy - RoundToPixel(r * std::cos(radians))};
}

}  // namespace chart
