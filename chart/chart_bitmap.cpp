#include "chart_bitmap.h"

#include <QPainter>

namespace chart {

QImage DrawChartBitmap(ChartHost& host, ChartReport* report) {
    QImage bitmap(host.paintBoxSize(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    Canvas canvas(painter);
    horoszeichnen(canvas, host, report);
    return bitmap;
}

}  // namespace chart
