// One chart drawn as the screen shows it: a new white RGB32 bitmap of the chart area's size.
#pragma once

#include "horoszeichnen.h"

#include <QImage>

namespace chart {

QImage DrawChartBitmap(ChartHost& host, ChartReport* report = nullptr);

}  // namespace chart
