// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint_box.h"

#include <QPainter>
#include <QScopeGuard>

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
    // The picture comes at the screen's device pixels, with their ratio to the area's pixels.
    const QImage picture = source_(sender_ != nullptr ? sender_ : this);
    QPainter painter(this);
    const QSizeF covered = picture.deviceIndependentSize();
    if (covered.width() < width() || covered.height() < height()) {
        // The rest of the area, as white as the chart's own ground.
        painter.fillRect(rect(), Qt::white);
    }
    painter.drawImage(0, 0, picture);
}
