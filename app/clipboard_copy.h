// SPDX-License-Identifier: GPL-3.0-or-later
// "Kopieren": the chart on the clipboard as a scalable SVG picture, with the same chart as a
// PNG for programs that cannot paste SVG.
#pragma once

#include "chart/chart_host.h"

class QClipboard;
class QScreen;

// Records a fresh chart and makes it the clipboard's only item; what it held before is gone.
// The picture's frame in millimetres is taken from the screen. Throws std::runtime_error
// ("Cannot open clipboard") when the clipboard does not take it, which then keeps what it had.
void CopyChartToClipboard(chart::ChartHost& host, const QScreen* screen, QClipboard* clipboard);
