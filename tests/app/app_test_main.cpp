// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry for the window: the program's own application object, on an offscreen screen
// unless the environment names another.
#include "app/horoskop_application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    HoroskopApplication application(argc, argv);
    // Tests close windows without ending the run.
    HoroskopApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
