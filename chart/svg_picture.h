// The chart as a scalable picture: a fresh run recorded as SVG on a white ground, the
// chart area's size in pixels as its view box and a physical frame in millimetres.
#pragma once

#include "chart_host.h"

#include <QByteArray>
#include <QSize>
#include <QSizeF>

namespace chart {

// The frame in hundredths of a millimetre of a picture of the given pixel size, with a screen
// of the given size in millimetres and pixels as reference: size * (mm * 100) / pixels,
// rounded to the nearest whole number.
QSize FrameHundredthsMm(QSize pixels, QSizeF screenMillimetres, QSize screenPixels);

// Records horoszeichnen on an SVG canvas of the host's chart-area size. Has the side effects
// of every run on the host (planet list, sidereal-time label).
QByteArray RecordChartSvg(ChartHost& host, QSize frameHundredthsMm);

}  // namespace chart
