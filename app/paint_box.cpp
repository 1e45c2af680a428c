// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint_box.h"

#include <QPainter>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    // The picture covers every pixel, so there is nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

bool PaintBox::paintNow(QObject* sender) {
    painted_ = false;
    sender_ = sender;
    const auto reset = qScopeGuard([this] { sender_ = nullptr; });
    repaint();
    return painted_;
}

void PaintBox::paintEvent(QPaintEvent*) {
    painted_ = true;
    if (!source_) {
        return;
    }
    QImage picture = source_(sender_ != nullptr ? sender_ : this);
    // Each pixel of the chart covers a whole number of screen pixels, the most that fit: scaled
    // by a fraction (a screen scaled by 1.5), its one-pixel lines and ticks would alternate
    // between one and two screen pixels and its text would blur. Unscaled it is copied as it is.
    const qreal screenPixels = devicePixelRatioF();
    picture.setDevicePixelRatio(screenPixels / std::max(1.0, std::floor(screenPixels)));
    QPainter painter(this);
    if (picture.deviceIndependentSize() != QSizeF(size())) {
        // The rest of the area, as white as the chart's own ground.
        painter.fillRect(rect(), Qt::white);
    }
    painter.drawImage(0, 0, picture);
}
