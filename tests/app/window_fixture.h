// SPDX-License-Identifier: GPL-3.0-or-later
// A shown, active main window with the site values reset, and helpers for keys and focus.
#pragma once

#include "app/tfphase.h"
#include "ephemeris/ephemeris.h"
#include "qt_wait.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <memory>

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ephemeris::SiteLatitude = 0;
        ephemeris::SiteLongitude = 0;
        ephemeris::SiteTimeZone = 0;
        window = std::make_unique<Tfphase>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        window.reset();
    }

    // The control that owns the focus: the place box for its edit field.
    QWidget* focusedControl() const {
        QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && window->CB4->isAncestorOf(focus)) {
            return window->CB4;
        }
        return focus;
    }

    void focus(QWidget* control) {
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(focusedControl(), control);
    }

    // A key as the keyboard delivers it: to whatever has the focus, or to an open pop-up.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::activePopupWidget();
        if (target != nullptr && target->focusWidget() != nullptr) {
            target = target->focusWidget();
        }
        if (target == nullptr) {
            target = QApplication::focusWidget();
        }
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    std::unique_ptr<Tfphase> window;
};
