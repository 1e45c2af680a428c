// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_box.h"

#include "place_completer.h"
#include "places/gazetteer.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QListView>
#include <QStringListModel>
#include <algorithm>

PlaceBox::PlaceBox(const QStringList& names, QWidget* parent) : QComboBox(parent), names_(names) {
    setEditable(true);
    // The box's own completer would complete the text in place as it is typed. Removed before
    // the names arrive, so that it never takes them in.
    setCompleter(nullptr);
    // Shift+Enter would insert the typed text as a new entry, out of step with LB9.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    // A plain list model of the shared names: nothing to build per entry at start.
    setModel(new QStringListModel(names, this));
    if (auto* list = qobject_cast<QListView*>(view())) {
        list->setUniformItemSizes(true);
    }
    view()->setTextElideMode(Qt::ElideRight);
    // After the list's own filter, so this one sees the keys first.
    view()->installEventFilter(this);
    new PlaceCompleter(this, names);
}

void PlaceBox::showPopup() {
    if (view()->minimumWidth() == 0) {
        view()->setMinimumWidth(PlaceListWidth(names_, *view()));
    }
    QComboBox::showPopup();
    const int entry = FindPlace(names_, currentText());
    view()->selectionModel()->clear();
    if (entry >= 0) {
        const QModelIndex index = model()->index(entry, 0);
        view()->setCurrentIndex(index);
        view()->scrollTo(index, QAbstractItemView::PositionAtCenter);
    } else {
        view()->setCurrentIndex(QModelIndex());
        // Nothing to mark: the list opens where the text would stand in it, found by halving
        // since the names are sorted by their keys.
        const QString key = PlaceKey(currentText());
        const auto place =
            std::partition_point(names_.begin(), names_.end(),
                                 [&](const QString& name) { return PlaceKey(name) < key; });
        const int row = std::min(int(place - names_.begin()), int(names_.size()) - 1);
        view()->scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtTop);
    }
}

void PlaceBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool step = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                      key == Qt::Key_PageDown;
    if (step && !event->modifiers().testFlag(Qt::AltModifier)) {
        const int entry = FindPlace(names_, currentText());
        if (entry >= 0 && entry != currentIndex()) {
            setCurrentIndex(entry);
        }
    }
    QComboBox::keyPressEvent(event);
}

bool PlaceBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !view()->currentIndex().isValid()) {
            // Nothing marked: the list closes and the text stays as typed.
            hidePopup();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}
