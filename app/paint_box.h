// SPDX-License-Identifier: GPL-3.0-or-later
// The chart area: a widget without content of its own. Each paint takes a whole new picture
// from its owner and copies it onto the area in one go, so the area never shows half a chart
// and nothing is kept from one paint to the next.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

class PaintBox : public QWidget {
    Q_OBJECT
  public:
    // Makes the picture for one paint, at the area's device pixel ratio and with it; the sender
    // is what asked for the paint.
    using PictureSource = std::function<QImage(QObject* sender)>;

    explicit PaintBox(QWidget* parent = nullptr);

    void setPictureSource(PictureSource source) { source_ = std::move(source); }
    // Paints the area at once on behalf of sender. False when it is not on screen, so that
    // nothing was painted.
    bool paintNow(QObject* sender);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PictureSource source_;
    QObject* sender_ = nullptr;
    bool painted_ = false;
};
