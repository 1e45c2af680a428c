// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_keys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <utility>

bool IsPlainEnter(const QKeyEvent& key) {
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void PlaceListKeys::watchDropDown(QAbstractItemView* list, std::function<void()> take) {
    dropDown_ = list;
    takeFromDropDown_ = std::move(take);
    list->installEventFilter(this);
}

void PlaceListKeys::watchCompletion(QAbstractItemView* list, std::function<void()> take) {
    completion_ = list;
    takeFromCompletion_ = std::move(take);
    list->installEventFilter(this);
}

bool PlaceListKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) ||
        !IsPlainEnter(*static_cast<const QKeyEvent*>(event))) {
        return false;
    }
    if (watched == dropDown_ && dropDown_ != nullptr) {
        if (type == QEvent::ShortcutOverride) {
            // Taken at the press, not at this earlier stage as the drop-down would: closed now,
            // it would leave the press itself to the window when the key came before the list
            // had the keyboard (typed quickly), and there Enter refreshes the chart.
            event->accept();
        } else {
            takeFromDropDown_();
        }
        return true;
    }
    if (watched == completion_ && completion_ != nullptr && type == QEvent::KeyPress &&
        completion_->isVisible()) {
        takeFromCompletion_();
        return true;
    }
    return false;
}
