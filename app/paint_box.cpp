#include "paint_box.h"

PaintBox::PaintBox(QWidget* parent) : QWidget(parent) {
    // The handler covers every pixel, so there is nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void PaintBox::paintEvent(QPaintEvent*) {
    if (!handler_) {
        return;
    }
    painting_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{painting_};
    handler_(this);
}
