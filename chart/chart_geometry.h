// SPDX-License-Identifier: GPL-3.0-or-later
// The wheel's geometry in pixels: its centre and radii from the chart area's size, and the
// point at a wheel angle and radius.
#pragma once

#include <QPoint>
#include <QSize>

namespace chart {

// A pixel offset: rounded to the nearest pixel, halves to the even neighbour (the default
// floating-point rounding mode). Far-out values are clipped to a million pixels, far beyond
// any surface, and a NaN goes to 0, so the canvas only ever receives sane coordinates.
int RoundToPixel(double value);

// The wheel's centre and its three radii, pixels, from the chart area's size.
struct ChartGeometry {
    QSize area;  // the chart area
    int cx = 0;
    int cy = 0;
    int R = 0;   // the zodiac ring's outer edge
    int Rm = 0;  // the houses' outer edge
    int Ri = 0;  // the inner disc

    static ChartGeometry ForArea(QSize size);
    // The point at wheel angle theta (degrees clockwise from the top) and radius r (pixels).
    QPoint at(double theta, double r) const;
};

}  // namespace chart
