// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_bitmap.h"

#include <QPainter>
#include <utility>

namespace chart {

namespace {

template <typename Draw>
void DrawOnWhiteBitmap(QImage& bitmap, QSize size, Draw draw) {
    if (bitmap.size() != size || bitmap.format() != QImage::Format_RGB32 || !bitmap.isDetached()) {
        bitmap = QImage(size, QImage::Format_RGB32);
    }
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    Canvas canvas(painter);
    draw(canvas);
}

template <typename Draw>
QImage DrawOnWhiteBitmap(QSize size, Draw draw) {
    QImage bitmap;
    DrawOnWhiteBitmap(bitmap, size, draw);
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
    QImage bitmap;
    DrawChartBitmap(model, iconHolder, bitmap);
    return bitmap;
}

void DrawChartBitmap(const ChartModel& model, QImage& iconHolder, QImage& bitmap) {
    DrawOnWhiteBitmap(bitmap, model.geometry.area,
                      [&](Canvas& canvas) { DrawChart(canvas, model, iconHolder); });
}

}  // namespace chart
