// SPDX-License-Identifier: GPL-3.0-or-later
// The one-pixel line the bitmap canvas draws itself.
#pragma once

#include <QImage>
#include <cstdint>

namespace chart {

// A disc of pixels that a line may leave out because a filled circle will be drawn over them
// next: the pixels whose centres lie less than radius from the circle's centre. All three in
// half pixels, so that centres between pixels stay whole numbers: pixel (x, y) stands at
// (2x, 2y). The radius must keep a pixel's margin inside what the circle covers.
struct RasterHole {
    std::int64_t centreX2;
    std::int64_t centreY2;
    std::int64_t radiusX2;

    bool contains(std::int64_t x, std::int64_t y) const {
        const std::int64_t u = 2 * x - centreX2;
        const std::int64_t v = 2 * y - centreY2;
        return u * u + v * v < radiusX2 * radiusX2;
    }
};

// A one-pixel line from (x1, y1) to (x2, y2), both ends included, with one pixel per step
// along the longer axis at the position on the other rounded half up. Only the part within
// the image is walked, and the pixels chosen do not depend on how much of the line lies
// outside. Dotted lines are one pixel on, two off, counted from the start. The image must be
// 32 bits per pixel; colour is written with full alpha. With a hole, the pixels from the
// first in the hole to the last in it are left out; the hole's values must stay below 2^30.
void RasterLine(QImage& image, int x1, int y1, int x2, int y2, QRgb colour, bool dotted,
                const RasterHole* hole = nullptr);

// The line of a picture drawn width device pixels to its pixel: the same walk from (x1, y1) to
// (x2, y2), each point the top-left corner of a square of width pixels. A solid line puts width
// pixels on the minor axis at each step, and the whole square at both ends, so that it is width
// pixels thick all along; a dotted one puts squares width on and twice width off. Clipped to the
// image, which must be 32 bits per pixel; the coordinates must stay within 2^28 of it.
void RasterWideLine(QImage& image, int x1, int y1, int x2, int y2, QRgb colour, bool dotted,
                    int width);

}  // namespace chart
