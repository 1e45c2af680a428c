// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a Wayland compositor without X, as on a desktop whose session is Wayland
// only: it starts, draws its first chart, copies and ends. Run by scripts/weston.sh, which
// starts a headless Weston for it.
#include "app/horoskop_application.h"
#include "app/tfphase.h"
#include "qt_wait.h"

#include <gtest/gtest.h>
#include <QTest>
#include <cstdio>

namespace {

TEST(Wayland, StartsDrawsTheChartAndEnds) {
    ASSERT_EQ(QGuiApplication::platformName(), "wayland");
    Tfphase window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
    ASSERT_EVENTUALLY_WITH_TIMEOUT(window.horoszeichnenRuns() >= 1, 20000);
    EXPECT_FALSE(window.L33->text().isEmpty()) << "the sidereal time of the first chart";

    window.M3->trigger();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("WAYLAND_DISPLAY is not set: run this under scripts/weston.sh.\n", stderr);
        return 77;
    }
    qputenv("QT_QPA_PLATFORM", "wayland");
    HoroskopApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
