// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_fixture.h"

#include <QSignalSpy>
#include <vector>

namespace {

// Every text a key could change.
QStringList Texts(const Tfphase& w) {
    // The entry count is included because a text inserted into the place box as a new entry could
    // leave the current text unchanged.
    return {
        w.E2->text(), w.E3->text(),         w.E4->text(),        w.E5->text(),
        w.E6->text(), w.CB4->currentText(), w.M1->toPlainText(), QString::number(w.CB4->count())};
}

// EscClosesFromEveryControl walks this list by index from 0 to 7, so its loop bound has to change
// together with the number of controls here.
std::vector<QWidget*> FocusableControls(const Tfphase& w) {
    return {w.E2, w.E3, w.E4, w.E5, w.E6, w.CB4, w.M1, w.Button1};
}

struct EnterKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
};
// The keypad key carries KeypadModifier even when nothing else is held, so a window that asked for
// no modifiers at all would miss it.
const EnterKey Enters[] = {{Qt::Key_Return, Qt::NoModifier, "Return"},
                           {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"}};

TEST_F(WindowTest, EnterRefreshesOnceWhateverHasTheFocus) {
    // The spies watch the controls' own answers to Enter. If one of them reacted as well, the key
    // would do more than the single refresh, such as pressing the button or choosing an entry.
    QSignalSpy clicked(window->Button1, &QPushButton::clicked);
    QSignalSpy returned(window->E2, &QLineEdit::returnPressed);
    QSignalSpy activated(window->CB4, &QComboBox::activated);
    for (QWidget* control : FocusableControls(*window)) {
        for (const EnterKey& enter : Enters) {
            SCOPED_TRACE(std::string(control->metaObject()->className()) + " " + enter.name);
            focus(control);
            const QStringList before = Texts(*window);
            const int runs = window->horoszeichnenRuns();
            press(enter.key, enter.modifiers);
            // A second refresh waiting in the event queue would run here and break the count of
            // exactly one.
            QApplication::processEvents();
            EXPECT_EQ(window->horoszeichnenRuns(), runs + 1);
            EXPECT_EQ(Texts(*window), before);
            EXPECT_EQ(focusedControl(), control);
        }
    }
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(returned.count(), 0);
    EXPECT_EQ(activated.count(), 0);
}

TEST_F(WindowTest, ModifiedEnterDoesNotRefresh) {
    const Qt::KeyboardModifiers modifiers[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                               Qt::AltModifier};
    for (QWidget* control : FocusableControls(*window)) {
        for (const EnterKey& enter : Enters) {
            for (const Qt::KeyboardModifiers modifier : modifiers) {
                SCOPED_TRACE(std::string(control->metaObject()->className()) + " " + enter.name +
                             " with " + std::to_string(modifier.toInt()));
                focus(control);
                const int runs = window->horoszeichnenRuns();
                // The modifier is added to the key's own flags, so the keypad Enter stays a keypad
                // key.
                press(enter.key, enter.modifiers | modifier);
                QApplication::processEvents();
                EXPECT_EQ(window->horoszeichnenRuns(), runs);
                EXPECT_TRUE(window->isVisible());
                // Enter in an editable combo box can insert the typed text as an entry; the full
                // list has 3453.
                EXPECT_EQ(window->CB4->count(), 3453) << "nothing inserted into the place box";
            }
        }
    }
}

TEST_F(WindowTest, EscClosesFromEveryControl) {
    for (int i = 0; i < 8; ++i) {
        if (i > 0) {
            // Esc closed the window in the round before, so each further control gets a fresh
            // fixture. The first round uses the one gtest set up, and gtest tears down the last.
            TearDown();
            SetUp();
        }
        // Fetched after SetUp(), since pointers taken from the earlier window would no longer be
        // good.
        QWidget* control = FocusableControls(*window)[i];
        SCOPED_TRACE(control->metaObject()->className());
        focus(control);
        press(Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(WindowTest, ModifiedEscDoesNotClose) {
    focus(window->E2);
    press(Qt::Key_Escape, Qt::ShiftModifier);
    press(Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowTest, AltWithALetterTypesNothing) {
    for (QWidget* control : FocusableControls(*window)) {
        SCOPED_TRACE(control->metaObject()->className());
        focus(control);
        const QStringList before = Texts(*window);
        press(Qt::Key_E, Qt::AltModifier);
        press(Qt::Key_5, Qt::AltModifier);
        EXPECT_EQ(Texts(*window), before);
        EXPECT_EQ(focusedControl(), control);
    }
}

TEST_F(WindowTest, AltAloneAndF10LeaveTheFocusWhereItIs) {
    focus(window->E4);
    // With the whole year selected, the typed digits replace it. Had Alt or F10 moved the focus or
    // dropped the selection, the field would not read exactly "1990" at the end.
    window->E4->selectAll();
    // Alt alone and F10 are the usual keys for moving the focus to a menu bar.
    press(Qt::Key_Alt, Qt::AltModifier);
    press(Qt::Key_F10);
    EXPECT_EQ(focusedControl(), window->E4);
    QTest::keyClicks(QApplication::focusWidget(), "1990");
    EXPECT_EQ(window->E4->text(), "1990");
}

TEST_F(WindowTest, OpenDropDownKeepsEnterAndEsc) {
    focus(window->CB4);
    const int runs = window->horoszeichnenRuns();

    window->CB4->showPopup();
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
    // The first opening is left by Esc: the list closes, the window stays and the place is
    // unchanged.
    press(Qt::Key_Escape);
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CB4->currentText(), "Weil der Stadt, D");

    window->CB4->showPopup();
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() != nullptr);
    // Weil der Stadt is entry 3293, so one step down gives the 3294 expected below.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_EVENTUALLY(QApplication::activePopupWidget() == nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CB4->currentIndex(), 3294) << "Enter chose the next entry";
    // Neither the Esc nor the Enter given to the open list may have counted as a refresh.
    EXPECT_EQ(window->horoszeichnenRuns(), runs);

    // Closed again, the keys are the window's.
    press(Qt::Key_Return);
    EXPECT_EQ(window->horoszeichnenRuns(), runs + 1);
    press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
