// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_box.h"

#include "list_keys.h"
#include "place_completer.h"
#include "places/gazetteer.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <algorithm>

PlaceBox::PlaceBox(const QStringList& names, QWidget* parent) : QComboBox(parent), names_(names) {
    // A plain list model of the shared names: nothing to build per entry at start. Set first,
    // so that the drop-down's list is given it once, not a model of the box's own before.
    setModel(new QStringListModel(names, this));
    // A plain list, drawn in its own font: the box's own list and its delegates draw in the
    // box's font, and the list's is made to fit the widest name (FitPlaceList). Set before the
    // box is made editable, so that its drop-down is built around this list.
    auto* list = new QListView;
    list->setUniformItemSizes(true);
    setView(list);
    makeEditable();
    // Shift+Enter would insert the typed text as a new entry, out of step with LB9.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    setItemDelegate(new PlaceItemDelegate(this));
    view()->setTextElideMode(Qt::ElideRight);
    // The drop-down's window, to place it before it is shown (eventFilter). Unrolled, not
    // rolled out from where the toolkit puts it first, which may be over the chart area.
    view()->parentWidget()->installEventFilter(this);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    // The completion list is made when the first text is typed: most starts type none.
    connect(lineEdit(), &QLineEdit::textEdited, this, &PlaceBox::offerPlaces);
    // A name set from a list or from code, not typed, shows from its start: a long one would
    // show its end, where the field put the cursor.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!lineEdit()->isModified()) {
            lineEdit()->setCursorPosition(0);
        }
    });
    lineEdit()->installEventFilter(this);
    // The wheel does not take the focus to the box (wheelEvent).
    setFocusPolicy(Qt::StrongFocus);
}

void PlaceBox::wheelEvent(QWheelEvent* event) {
    // Over the closed box while another control has the focus, the wheel would choose another
    // place unseen, for the next chart.
    if (!hasFocus() && !lineEdit()->hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

void PlaceBox::makeEditable() {
    // What setEditable(true) does, but with an edit field that already has a completer: given
    // a field without one, the box would make its own over its model (a QCompleter with a proxy
    // model, 0.7 M instructions), only to have it removed here. A completer without a model
    // costs a third of that.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    if (style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this)) {
        view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    auto* field = new QLineEdit(this);
    field->setPalette(palette());
    field->setCompleter(new QCompleter(field));
    setLineEdit(field);
    // The box's own completer would complete the text in place as it is typed.
    setCompleter(nullptr);
    // Polished now, as setEditable leaves it. setEditable would also size the box to fit its
    // widest entry, which with the names already in measures every one of them; the box's owner
    // places it in any case.
    ensurePolished();
}

void PlaceBox::offerPlaces(const QString& typed) {
    if (completer_ == nullptr) {
        completer_ = new PlaceCompleter(this, names_, listKeys());
    }
    completer_->suggest(typed);
}

PlaceListKeys* PlaceBox::listKeys() {
    if (listKeys_ == nullptr) {
        listKeys_ = new PlaceListKeys(this);
    }
    return listKeys_;
}

void PlaceBox::showPopup() {
    if (!dropDownWatched_) {
        // After the drop-down's own filter of its list, so that Enter is decided first.
        dropDownWatched_ = true;
        listKeys()->watchDropDown(view(), [this] { takeMarked(); });
    }
    if (view()->minimumWidth() == 0) {
        // The drop-down's own frame comes around the list.
        const auto* dropDown = qobject_cast<const QFrame*>(view()->parentWidget());
        const int frame = dropDown != nullptr ? 2 * dropDown->frameWidth() : 0;
        view()->setMinimumWidth(
            FitPlaceList(names_, *this, *view(), parentWidget()->width() - frame));
    }
    // The list opens with the box's own entry marked, and a screen reader hears it as the list
    // takes the focus: that entry is made the one the text names, or none, the text kept as
    // typed and no change made known.
    const int entry = places::FindPlace(names_, currentText());
    indexBeforePopup_ = currentIndex();
    setIndexKeepingText(entry);
    QComboBox::showPopup();
    if (entry >= 0) {
        view()->scrollTo(model()->index(entry, 0), QAbstractItemView::PositionAtCenter);
        // The list itself took the focus last: the marked entry is where the reader stands.
        if (QAccessible::isActive()) {
            QAccessibleEvent focus(view(), QAccessible::Focus);
            focus.setChild(entry);
            QAccessible::updateAccessibility(&focus);
        }
    } else {
        // Nothing to mark: the list opens where the text would stand in it, found by halving
        // since the names are sorted by their keys.
        const QString key = places::PlaceKey(currentText());
        const auto place =
            std::partition_point(names_.begin(), names_.end(),
                                 [&](const QString& name) { return places::PlaceKey(name) < key; });
        const int row = std::min(int(place - names_.begin()), int(names_.size()) - 1);
        view()->scrollTo(model()->index(row, 0), QAbstractItemView::PositionAtTop);
    }
}

void PlaceBox::hidePopup() {
    QComboBox::hidePopup();
    // Closed without an entry for a text that names none: the box's entry is the one before,
    // from which the arrow keys step.
    if (currentIndex() < 0) {
        setIndexKeepingText(indexBeforePopup_);
    }
}

void PlaceBox::setIndexKeepingText(int index) {
    if (index == currentIndex()) {
        return;
    }
    const QString text = currentText();
    const QSignalBlocker blocker(this);
    setCurrentIndex(index);
    if (currentText() != text) {
        setEditText(text);
    }
}

void PlaceBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool step = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                      key == Qt::Key_PageDown;
    if (step && !event->modifiers().testFlag(Qt::AltModifier)) {
        const int entry = places::FindPlace(names_, currentText());
        if (entry >= 0 && entry != currentIndex()) {
            setCurrentIndex(entry);
        }
    }
    QComboBox::keyPressEvent(event);
}

bool PlaceBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit()) {
        // Left, the field shows the name from its start; a list opening takes no focus away.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            lineEdit()->setCursorPosition(0);
        }
        return QComboBox::eventFilter(watched, event);
    }
    if (watched == view()->parentWidget() && event->type() == QEvent::Show && currentIndex() < 0) {
        // Given none, the list would make its first entry current as it takes the focus.
        view()->setCurrentIndex(QModelIndex());
    }
    if (watched == view()->parentWidget() && event->type() == QEvent::Show) {
        // Moved left where it would reach over the chart area, before it is on the screen:
        // moved later, it would uncover the chart area and have it redrawn.
        QWidget* dropDown = view()->parentWidget();
        dropDown->move(mapToGlobal(QPoint(PlaceListLeft(*this, dropDown->width()), 0)).x(),
                       dropDown->y());
    }
    return QComboBox::eventFilter(watched, event);
}

void PlaceBox::takeMarked() {
    const QModelIndex marked = view()->currentIndex();
    hidePopup();
    // With nothing marked the text stays as typed; else it becomes the marked entry.
    if (marked.isValid()) {
        if (marked.row() != currentIndex()) {
            setCurrentIndex(marked.row());
        } else {
            setEditText(itemText(marked.row()));
        }
    }
}
