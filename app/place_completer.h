// SPDX-License-Identifier: GPL-3.0-or-later
// Help while typing a place: a list of the places whose name holds the typed text, ignoring
// case and accents ("munchen" offers "München, D"). Names that start with the text come first.
// Arrow keys only highlight; Enter or a click takes an entry, which then becomes the box's
// text (and so the selected place); Esc closes the list and keeps the typed text.
#pragma once

#include <QCompleter>
#include <QList>
#include <QStringList>

class QAbstractItemView;
class QComboBox;
class QStringListModel;
class QWidget;

// The rows of keys (PlaceKey of each name) that hold PlaceKey(typed): first those that start
// with it, then those that hold it elsewhere, each group in list order. None for a text
// whose key is empty.
QList<int> PlaceSuggestions(const QStringList& keys, const QString& typed);

// A width for a list of the names at which none is cut, beside the list's scroll bar.
int PlaceListWidth(const QStringList& names, const QWidget& list);

class PlaceCompleter : public QCompleter {
    Q_OBJECT
  public:
    // Offers the names to the editable box as its text is typed.
    PlaceCompleter(QComboBox* box, const QStringList& names);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void suggest(const QString& typed);
    void take(const QString& name);

    QComboBox* box_;
    QStringList names_;
    QStringList keys_;  // made at the first typed text, not at start
    QStringListModel* suggestions_;
    int listWidth_ = 0;
    QAbstractItemView* watchedPopup_ = nullptr;
};
