// SPDX-License-Identifier: GPL-3.0-or-later
// The chart as a scalable picture: a fresh run recorded as SVG on a white ground, the
// chart area's size in pixels as its view box and a physical frame in millimetres.
#pragma once

#include "chart_host.h"
#include "chart_model.h"

#include <QByteArray>
#include <QSize>
#include <QSizeF>

namespace chart {

// The frame in hundredths of a millimetre of a picture of the given pixel size, with a screen
// of the given size in millimetres and pixels as reference: size * (mm * 100) / pixels,
// rounded to the nearest whole number.
QSize FrameHundredthsMm(QSize pixels, QSizeF screenMillimetres, QSize screenPixels);

// The text with every character that XML 1.0 forbids (C0 controls other than tab, line feed
// and carriage return, U+FFFE, U+FFFF, lone surrogates) replaced by U+FFFD.
QString XmlSafeText(const QString& text);

// Records horoszeichnen on an SVG canvas of the host's chart-area size. Has the side effects
// of every run on the host (planet list, sidereal-time label). The typed texts are drawn as
// XmlSafeText makes them, so that every XML parser reads the picture.
QByteArray RecordChartSvg(ChartHost& host, QSize frameHundredthsMm);

// Records the model the same way, its captions made fit for XML as above; the icons are
// decoded into the holder.
QByteArray RecordChartSvg(const ChartModel& model, QImage& iconHolder, QSize frameHundredthsMm);

}  // namespace chart
