#include "window_keys.h"

#include <QKeyEvent>

WindowKeys::WindowKeys(QWidget* window, std::function<void()> onEnter,
                       std::function<void()> onEscape)
    : QObject(window),
      window_(window),
      onEnter_(std::move(onEnter)),
      onEscape_(std::move(onEscape)) {}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter && key->key() != Qt::Key_Escape) {
        return false;
    }
    // The keypad's Enter is the same key; Shift, Ctrl or Alt make it another one.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    // Keys for an open drop-down or completion list go to that pop-up, a window of its own:
    // they close the list.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || window_ == nullptr || widget->window() != window_) {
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
