// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_keys.h"

#include "list_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>
#include <utility>

namespace {

// A key pressed with Alt held that would type a character.
bool IsAltText(const QKeyEvent& key) {
    return key.modifiers().testFlag(Qt::AltModifier) && !key.text().isEmpty() &&
           key.text().at(0).isPrint();
}

bool IsMenuBarKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return key.key() == Qt::Key_Alt || key.key() == Qt::Key_Meta ||
           (key.key() == Qt::Key_F10 && modifiers == Qt::NoModifier);
}

}  // namespace

WindowKeys::WindowKeys(QWidget* window, std::function<void()> onEnter,
                       std::function<void()> onEscape)
    : QObject(window),
      window_(window),
      onEnter_(std::move(onEnter)),
      onEscape_(std::move(onEscape)) {}

bool WindowKeys::inWindow(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget != nullptr && window_ != nullptr && widget->window() == window_;
}

bool WindowKeys::isClosedList(QObject* watched) const {
    if (window_ == nullptr || !watched->isWindowType() ||
        QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    for (const QWidget* list : QApplication::topLevelWidgets()) {
        if (list->windowHandle() == watched) {
            // The drop-down's window is the box's child; the completion list has no parent
            // and hands its focus to the box.
            const QWidget* owner =
                list->parentWidget() != nullptr ? list->parentWidget() : list->focusProxy();
            return list->windowType() == Qt::Popup && !list->isVisible() && owner != nullptr &&
                   owner->window() == window_;
        }
    }
    return false;
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress &&
        type != QEvent::KeyRelease) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride && watched->isWindowType()) {
        // Until the X server has taken back a list's keyboard grab it sends the keys to the
        // list's window, also those typed just after the key that closed it, and the toolkit
        // hands them to the hidden list, which swallows them: a quick Enter after the one that
        // took an entry would not refresh. A key whose shortcut check comes to the list's
        // window once the list is closed goes to the window instead, as if typed a moment
        // later; the press that closed a list at its own shortcut check (Esc) stays there.
        pressForWindow_ = isClosedList(watched);
        if (pressForWindow_) {
            event->accept();
            return true;
        }
    } else if (type == QEvent::KeyPress && std::exchange(pressForWindow_, false)) {
        // Sent anew, the press gets its shortcut check in the window.
        QKeyEvent resent(type, key->key(), key->modifiers(), key->nativeScanCode(),
                         key->nativeVirtualKey(), key->nativeModifiers(), key->text(),
                         key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(window_->windowHandle(), &resent);
        return true;
    }
    if (IsMenuBarKey(*key) && inWindow(watched)) {
        // Alt alone and F10 would move the focus to the menu bar, which shows no cue of it
        // and swallows the keys typed next: they do nothing, and the focus stays where it is.
        return true;
    }
    if (type == QEvent::KeyRelease) {
        return false;
    }
    if (type == QEvent::KeyPress && IsAltText(*key)) {
        // The menu has no mnemonics, so Alt with a letter finds no item; no control takes it
        // as text either. Left to the shortcut stage, which comes first, anything else with
        // a real shortcut (the error box's buttons) still works.
        return true;
    }
    // The keypad's Enter is the same key; Shift, Ctrl or Alt make it another one.
    const bool enter = IsPlainEnter(*key);
    const bool escape =
        key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!enter && !escape) {
        return false;
    }
    // Keys for an open drop-down or completion list go to that pop-up, a window of its own:
    // they close the list.
    if (!inWindow(watched)) {
        return false;
    }
    // Accepting the override keeps the key from any other shortcut; the press then comes
    // here as well and is eaten, so the focused control never sees it.
    event->accept();
    if (type == QEvent::KeyPress) {
        if (enter) {
            onEnter_();
        } else {
            onEscape_();
        }
    }
    return true;
}
