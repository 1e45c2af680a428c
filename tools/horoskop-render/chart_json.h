// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's JSON: what one chart run computed, with the planets' records at the
// chart's moment and site.
#pragma once

#include "chart/horoszeichnen.h"
#include "order.h"

#include <QJsonObject>

namespace render {

// The object --json prints, with the zone name the site's offset came from, if any. The planet
// lines are given with "." whatever separator the chart's locale wrote them with.
QJsonObject ChartJson(const chart::ChartModel& model, char separator, const QString& tz);

}  // namespace render
