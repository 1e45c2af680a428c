// SPDX-License-Identifier: GPL-3.0-or-later
// The chart routine: reads the inputs from its host, computes the chart model and draws the
// whole wheel with its body icons, opposition lines and captions on any canvas.
#pragma once

#include "canvas.h"
#include "chart_host.h"
#include "chart_model.h"

#include <QImage>

namespace chart {

// The host's field and place texts and its chart area's size.
ChartInputs ReadChartInputs(const ChartHost& host);

// Draws the model; each body icon is decoded afresh into the holder as it is stamped.
void DrawChart(Canvas& canvas, const ChartModel& model, QImage& iconHolder);

// One chart run: the model for the host's inputs at the selected site (SiteLatitude,
// SiteLongitude, SiteTimeZone), the hour read as the host's clockReading says, its planet lines
// into LB1, its sidereal time into L33, and the drawing with the icons in I4. Returns the model
// drawn.
ChartModel horoszeichnen(Canvas& canvas, ChartHost& host);

}  // namespace chart
