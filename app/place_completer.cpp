// SPDX-License-Identifier: GPL-3.0-or-later
#include "place_completer.h"

#include "list_keys.h"
#include "places/gazetteer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyle>
#include <algorithm>

int PlaceListWidth(const QStringList& names, const QAbstractItemView& list) {
    int longest = 0;
    const QFontMetrics metrics(list.font());
    for (const QString& name : names) {
        longest = std::max(longest, metrics.horizontalAdvance(name));
    }
    const QStyle* style = list.style();
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return longest + 2 * textMargin + 2 * list.frameWidth() +
           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
}

int FitPlaceList(const QStringList& names, const QWidget& box, QAbstractItemView& list, int width) {
    // A pop-up list is a window of its own and does not inherit the box's font.
    QFont font = box.font();
    list.setFont(font);
    int fitting = PlaceListWidth(names, list);
    // Six pixels is where reading ends.
    for (int pixels = font.pixelSize() - 1; fitting > width && pixels >= 6; --pixels) {
        font.setPixelSize(pixels);
        list.setFont(font);
        fitting = PlaceListWidth(names, list);
    }
    return fitting;
}

int PlaceListLeft(const QWidget& box, int width) {
    const int room = box.parentWidget()->width() - box.x();
    return std::max(-box.x(), std::min(0, room - width));
}

QSize PlaceItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 14};
}

PlaceCompleter::PlaceCompleter(QComboBox* box, const QStringList& names, PlaceListKeys* listKeys)
    : QCompleter(box),
      box_(box),
      listKeys_(listKeys),
      names_(names),
      suggestions_(new QStringListModel(this)) {
    // The list shows the suggestions as made here; the completer filters nothing itself.
    setModel(suggestions_);
    setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    setMaxVisibleItems(8);
    // Attached to the box, not to its edit field: the field would take every highlighted
    // entry as its text, and so as the selected place.
    setWidget(box);
    connect(this, qOverload<const QString&>(&QCompleter::activated), this, &PlaceCompleter::take);
}

void PlaceCompleter::suggest(const QString& typed) {
    if (keys_.isEmpty()) {
        keys_.reserve(names_.size());
        for (const QString& name : names_) {
            keys_.append(places::PlaceKey(name));
        }
    }
    QStringList shown;
    for (const int row : places::PlaceSuggestions(keys_, typed)) {
        shown.append(names_[row]);
    }
    suggestions_->setStringList(shown);
    if (shown.isEmpty()) {
        popup()->hide();
        return;
    }
    if (watchedPopup_ == nullptr) {
        watchedPopup_ = popup();
        listWidth_ = FitPlaceList(names_, *box_, *watchedPopup_, box_->parentWidget()->width());
        watchedPopup_->setTextElideMode(Qt::ElideRight);
        watchedPopup_->setItemDelegate(new PlaceItemDelegate(watchedPopup_));
        // After the completer's own filter of its list (this object's eventFilter), so that
        // Enter is decided first.
        listKeys_->watchCompletion(watchedPopup_, [this] { takeHighlightedOrFirst(); });
    }
    // Nothing is highlighted until an arrow key moves into the list. The completer makes the
    // first entry current as it opens or updates the list, and the list would tell a screen
    // reader of that entry: unheard, and undone, also before the list is shown (eventFilter).
    const QSignalBlocker blocker(popup()->selectionModel());
    complete(QRect(PlaceListLeft(*box_, listWidth_), 0, listWidth_, box_->height()));
    popup()->setCurrentIndex(QModelIndex());
}

void PlaceCompleter::take(const QString& name) {
    box_->setEditText(name);
}

void PlaceCompleter::takeHighlightedOrFirst() {
    const QModelIndex current = popup()->currentIndex();
    const QString name =
        (current.isValid() ? current : completionModel()->index(0, 0)).data().toString();
    popup()->hide();
    take(name);
}

bool PlaceCompleter::eventFilter(QObject* watched, QEvent* event) {
    // The completer watches the box as well; its list exists once a text was typed.
    if (watched == watchedPopup_ && event->type() == QEvent::Show) {
        popup()->setCurrentIndex(QModelIndex());
    }
    if (watched != watchedPopup_ || !popup()->isVisible()) {
        return QCompleter::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // A press beside the list closes it, and the completer would swallow it. On a button of
        // the box's window ("Berechnung") it takes what Enter would and presses the button too.
        const auto* press = static_cast<QMouseEvent*>(event);
        auto* button = qobject_cast<QAbstractButton*>(
            QApplication::widgetAt(press->globalPosition().toPoint()));
        if (press->button() == Qt::LeftButton && button != nullptr &&
            button->window() == box_->window() && !popup()->underMouse()) {
            takeHighlightedOrFirst();
            button->click();
            return true;
        }
    }
    return QCompleter::eventFilter(watched, event);
}
