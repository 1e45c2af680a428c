// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_bitmap.h"

#include <QPainter>
#include <utility>

namespace chart {

namespace {

template <typename Draw>
QImage DrawOnWhiteBitmap(QSize size, Draw draw) {
    QImage bitmap(size, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    Canvas canvas(painter);
    draw(canvas);
    return bitmap;
}

}  // namespace

QImage DrawChartBitmap(ChartHost& host, ChartModel* drawn) {
    return DrawOnWhiteBitmap(host.paintBoxSize(), [&](Canvas& canvas) {
        ChartModel model = horoszeichnen(canvas, host);
        if (drawn != nullptr) {
            *drawn = std::move(model);
        }
    });
}

QImage DrawChartBitmap(const ChartModel& model, QImage& iconHolder) {
    return DrawOnWhiteBitmap(model.geometry.area,
                             [&](Canvas& canvas) { DrawChart(canvas, model, iconHolder); });
}

}  // namespace chart
