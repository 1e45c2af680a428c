// SPDX-License-Identifier: GPL-3.0-or-later
// What Enter means, in one place. A key passes three stages, in this order:
//  1. WindowKeys, on the application, sees every key first. In the window itself (any control,
//     the place box's field included) Enter refreshes the chart and Esc closes the window; a
//     key for an open list, a window of its own, passes on.
//  2. PlaceListKeys, on each open list of the place box, installed after the toolkit's own
//     filter of that list and so before it: Enter takes an entry and refreshes nothing. In the
//     drop-down it takes the marked entry, or with none marked leaves the text as typed; in the
//     completion list the highlighted entry, or else the first.
//  3. The toolkit's own handling of the list: Esc and the arrow keys.
// Enter here is Return or the keypad's Enter without Shift, Ctrl or Alt; with one of them it is
// another key, which neither of the first two stages takes.
#pragma once

#include <QObject>
#include <functional>

class QAbstractItemView;
class QKeyEvent;

// Return or the keypad's Enter with no modifier besides the keypad's own.
bool IsPlainEnter(const QKeyEvent& key);

class PlaceListKeys : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // The drop-down's list: Enter calls take, at the press.
    void watchDropDown(QAbstractItemView* list, std::function<void()> take);
    // The completion list: Enter calls take while the list is shown.
    void watchCompletion(QAbstractItemView* list, std::function<void()> take);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAbstractItemView* dropDown_ = nullptr;
    QAbstractItemView* completion_ = nullptr;
    std::function<void()> takeFromDropDown_;
    std::function<void()> takeFromCompletion_;
};
