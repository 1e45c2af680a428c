// SPDX-License-Identifier: GPL-3.0-or-later
// The window's two keyboard shortcuts, Enter and Esc, taken before any control sees them:
// whichever control has the focus, the key runs its command once and never reaches the
// control. Alt with a character key types nothing anywhere; Alt alone and F10 do nothing in
// the window. Keys that still reach a list after it has closed go to the window. Installed on
// the application so that it sees the keys of every child widget, before any filter of a widget;
// the order of the stages that decide Enter is in list_keys.h.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class WindowKeys : public QObject {
    Q_OBJECT
  public:
    WindowKeys(QWidget* window, std::function<void()> onEnter, std::function<void()> onEscape);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // A widget of the window itself, not of a pop-up such as an open list.
    bool inWindow(QObject* watched) const;
    // The window of one of the window's lists, closed, while no list is open.
    bool isClosedList(QObject* watched) const;

    QPointer<QWidget> window_;
    std::function<void()> onEnter_;
    std::function<void()> onEscape_;
    // The shortcut check of the key being delivered came to a closed list's window.
    bool pressForWindow_ = false;
};
