// SPDX-License-Identifier: GPL-3.0-or-later
// The filled, outlined ellipse the bitmap canvas draws itself.
#pragma once

#include "raster_line.h"

#include <QImage>
#include <QRect>
#include <optional>

namespace chart {

inline constexpr int kRasterEllipseLargestSide = 1 << 14;

// The ellipse in the box the way the toolkit's raster painter draws an aliased one with a
// solid one-pixel pen, written as runs of pixels: for each row the outline's runs at both
// ends in the pen colour and, with a brush, the run between them in the brush colour, each
// clipped to the image. The same pixels, for any box of at least one pixel a side and at most
// kRasterEllipseLargestSide. With a hole, the fill leaves out the pixels in it, for a filled
// circle drawn later over them. The image must be 32 bits per pixel; colours are written with
// full alpha.
void RasterEllipse(QImage& image, const QRect& box, QRgb pen, std::optional<QRgb> brush,
                   const RasterHole* hole = nullptr);

}  // namespace chart
