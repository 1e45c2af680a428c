// SPDX-License-Identifier: GPL-3.0-or-later
// One chart drawn as the screen shows it: a new white RGB32 bitmap of the chart area's size.
#pragma once

#include "horoszeichnen.h"

#include <QImage>

namespace chart {

// A run of horoszeichnen for the host, with its side effects on the host; the model drawn goes
// to drawn when one is given.
QImage DrawChartBitmap(ChartHost& host, ChartModel* drawn = nullptr);

// The same for a screen with deviceScale device pixels to the chart's pixel: a bitmap of the
// device pixels that the chart area covers (its sizes times the scale, rounded up), with that
// device pixel ratio, the chart drawn on it by a canvas at that scale. The chart's geometry is
// that of the area's own size; at a scale of 1 the bitmap is the one above.
QImage DrawChartBitmap(ChartHost& host, ChartModel* drawn, qreal deviceScale);

// The model alone; the icons are decoded into the holder.
QImage DrawChartBitmap(const ChartModel& model, QImage& iconHolder);

// The same into bitmap, whose memory is drawn on again when it has the chart area's size and
// is not shared; a program that draws many charts keeps it from one to the next.
void DrawChartBitmap(const ChartModel& model, QImage& iconHolder, QImage& bitmap);

}  // namespace chart
