// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's JSON: what one chart run computed, with the planets' records at the
// chart's moment and site.
#pragma once

#include "chart/horoszeichnen.h"
#include "order.h"

#include <QByteArray>
#include <optional>

namespace render {

// The object --json prints, as one compact line (no line feed); where the hour was read as
// clock time, the site tells how its offset came about and the clock's zone, if any; with a
// batch's line number it holds "line" too. The planet lines are
// given with "." whatever separator the chart's locale wrote them with. Every object's keys are
// sorted, as they were when the toolkit's JSON object wrote them: a new key goes in its place.
QByteArray ChartJson(const chart::ChartModel& model, char separator,
                     std::optional<long long> line = std::nullopt);

// A batch's line for an input line that gave no chart.
QByteArray ErrorJson(const QString& message, long long line);

}  // namespace render
