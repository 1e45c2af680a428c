// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's bitmap as a PNG file, for the renderer and for the clipboard alike.
#pragma once

#include <QByteArray>
#include <QImage>

namespace chart {

// An opaque bitmap as an 8-bit RGB PNG: the same pixels as the image, with its dots per metre
// as the physical pixel size when it has them. Text, gamma and colour space are not written;
// the chart's bitmaps carry none. Throws std::invalid_argument for an empty image or one with
// an alpha channel, std::runtime_error when the file cannot be made (the reason in its text).
QByteArray EncodePng(const QImage& image);

}  // namespace chart
