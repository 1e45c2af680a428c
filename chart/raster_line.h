// The one-pixel line the bitmap canvas draws itself.
#pragma once

#include <QImage>

namespace chart {

// A one-pixel line from (x1, y1) to (x2, y2), both ends included, with one pixel per step
// along the longer axis at the position on the other rounded half up. Only the part within
// the image is walked, and the pixels chosen do not depend on how much of the line lies
// outside. Dotted lines are one pixel on, two off, counted from the start. The image must be
// 32 bits per pixel; colour is written with full alpha.
void RasterLine(QImage& image, int x1, int y1, int x2, int y2, QRgb colour, bool dotted);

}  // namespace chart
