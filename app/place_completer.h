// SPDX-License-Identifier: GPL-3.0-or-later
// Help while typing a place: a list of the places whose name holds the typed text, ignoring
// case and accents ("munchen" offers "München, D"). Names that start with the text come first.
// Arrow keys only highlight; Enter or a click takes an entry, which then becomes the box's
// text (and so the selected place); Esc closes the list and keeps the typed text. A click on a
// button of the window beside the list takes what Enter would and presses the button.
#pragma once

#include <QCompleter>
#include <QList>
#include <QStringList>
#include <QStyledItemDelegate>

class PlaceListKeys;
class QAbstractItemView;
class QComboBox;
class QStringListModel;
class QWidget;

// A width for a list of the names at which none is cut, beside the list's scroll bar: the
// widest name in the list's font, the item's text margins, the list's frame and its scroll bar.
int PlaceListWidth(const QStringList& names, const QAbstractItemView& list);

// Gives the list the largest size of the box's font (a pixel size) at which PlaceListWidth
// fits into width pixels, and returns that width. The lists stay beside the chart area, which a
// list reaching over it would uncover on closing, and so redraw it; the names stay whole.
int FitPlaceList(const QStringList& names, const QWidget& box, QAbstractItemView& list, int width);

// The left edge, in the box's coordinates, for a list of the given width below the box: the
// box's own left edge, or further left so far as the list would reach out of the box's parent
// (the input panel) on the right.
int PlaceListLeft(const QWidget& box, int width);

// The entries of both place lists: 14 pixels high whatever the list's font.
class PlaceItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class PlaceCompleter : public QCompleter {
    Q_OBJECT
  public:
    // Offers the names to the editable box; suggest() is called with each text typed. The
    // list's Enter is decided by listKeys.
    PlaceCompleter(QComboBox* box, const QStringList& names, PlaceListKeys* listKeys);

    // Shows the names that hold the typed text, or hides the list when none does.
    void suggest(const QString& typed);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void take(const QString& name);
    // Closes the list and takes its highlighted entry, or else its first.
    void takeHighlightedOrFirst();

    QComboBox* box_;
    PlaceListKeys* listKeys_;
    const QStringList names_;  // shared with places::PlaceNames(), never detached
    QStringList keys_;         // made at the first typed text, not at start
    QStringListModel* suggestions_;
    int listWidth_ = 0;
    QAbstractItemView* watchedPopup_ = nullptr;
};
