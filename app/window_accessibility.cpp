// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_accessibility.h"

#include "paint_box.h"
#include "place_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QList>
#include <QWidget>

namespace {

// Supplies Qt with its own accessible interfaces for the place box, the chart area and a parent
// that has marked children. A dynamic property on the covered widget is the only link between
// marking and filtering: the factory looks for it to choose the interface, and that interface
// looks again whenever it lists children. Qt keeps the interface it gets for an object, so the
// factory must be installed and the children marked before their parent is first asked for;
// otherwise the parent keeps the standard interface.
constexpr char kUnseen[] = "horoskopUnseen";

// An object that was never marked has no such property; the invalid variant then reads as false.
bool IsUnseen(const QObject* object) {
    return object->property(kUnseen).toBool();
}

// A widget some of whose children lie beneath others: only the rest are its children.
class WithoutUnseenChildren : public QAccessibleWidget {
  public:
    explicit WithoutUnseenChildren(QWidget* widget) : QAccessibleWidget(widget) {}

    // Count, child and index all come from the same filtered list, so they agree. With children A,
    // B (marked) and C, the count is 2, child(1) is C and the index of B is -1.
    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = shownChildren();
        return index >= 0 && index < children.size()
                   ? QAccessible::queryAccessibleInterface(children[index])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr ? int(shownChildren().indexOf(child->object())) : -1;
    }

  private:
    QList<QWidget*> shownChildren() const {
        QList<QWidget*> shown;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // Layouts and other non-widgets fail the cast. A dialog or pop-up can have this parent
            // too, but it is a window of its own and so no part of the content.
            if (child != nullptr && !child->isWindow() && !IsUnseen(child)) {
                shown.append(child);
            }
        }
        return shown;
    }
};

// The place box: named by its accessible name (its caption), with the place as its value and
// as its text, which is that of its edit field; its drop-down list is its one child.
class PlaceBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit PlaceBoxAccessible(PlaceBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? box()->currentText() : QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.expandable = true;
        // Read from the list at each query, so there is no stored state to keep in step with
        // opening and closing.
        state.expanded = box()->view()->isVisible();
        return state;
    }

    // Must match child() and indexOfChild(), which know only index 0. The edit field is not
    // counted, as its content is given through the text interface.
    int childCount() const override { return 1; }

    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == box()->view() ? 0 : -1;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // The text interface is a second base class at its own address within the object. The
            // cast must come before the type is lost in void*, or the caller would use the wrong
            // address.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The text is the edit field's: each question goes to its interface.
    void selection(int index, int* start, int* end) const override {
        field()->selection(index, start, end);
    }
    int selectionCount() const override { return field()->selectionCount(); }
    void addSelection(int start, int end) override { field()->addSelection(start, end); }
    void removeSelection(int index) override { field()->removeSelection(index); }
    void setSelection(int index, int start, int end) override {
        field()->setSelection(index, start, end);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int start, int end) const override { return field()->text(start, end); }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        return field()->textBeforeOffset(offset, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        return field()->textAfterOffset(offset, boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        return field()->textAtOffset(offset, boundary, start, end);
    }
    int characterCount() const override { return field()->characterCount(); }
    // Needs no shift from field to box, as Qt gives character rectangles in screen coordinates.
    QRect characterRect(int offset) const override { return field()->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override { return field()->offsetAtPoint(point); }
    void scrollToSubstring(int start, int end) override { field()->scrollToSubstring(start, end); }
    QString attributes(int offset, int* start, int* end) const override {
        return field()->attributes(offset, start, end);
    }

  private:
    PlaceBox* box() const { return static_cast<PlaceBox*>(widget()); }
    QAccessibleTextInterface* field() const {
        // Relies on the box being editable, since only then does a combo box have a line edit.
        // Looked up at each call, so no pointer to the field's interface can go stale.
        return QAccessible::queryAccessibleInterface(box()->lineEdit())->textInterface();
    }
};

QAccessibleInterface* WindowInterface(const QString& /*className*/, QObject* object) {
    // The specific classes are tested before the general widget case. Qt takes ownership of the
    // interface returned.
    if (auto* box = qobject_cast<PlaceBox*>(object)) {
        return new PlaceBoxAccessible(box);
    }
    if (auto* chartArea = qobject_cast<PaintBox*>(object)) {
        // Its name and description come from the widget, as for any other.
        return new QAccessibleWidget(chartArea, QAccessible::Graphic);
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr) {
        for (const QObject* child : widget->children()) {
            if (IsUnseen(child)) {
                return new WithoutUnseenChildren(widget);
            }
        }
    }
    // Null declines the object, and Qt goes on to its other factories and its standard interface.
    return nullptr;
}

}  // namespace

void InstallWindowAccessibility() {
    // installFactory returns nothing, so the comma expression supplies the value for the static,
    // whose initialiser runs only on the first call.
    static const bool installed = (QAccessible::installFactory(WindowInterface), true);
    Q_UNUSED(installed);
}

void HideFromScreenReaders(QWidget* widget) {
    widget->setProperty(kUnseen, true);
}
