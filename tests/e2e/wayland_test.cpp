// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a Wayland compositor without X, as on a desktop whose session is Wayland
// only: it starts, draws its first chart, copies and ends; and the real program, found by
// WAYLAND_DISPLAY alone, opens its window there. Run by scripts/weston.sh, which starts a
// headless Weston for it.
#include "app/horoskop_application.h"
#include "app/tfphase.h"
#include "qt_wait.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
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

// A desktop that names its compositor in WAYLAND_DISPLAY alone: no DISPLAY, no platform named,
// no session type. The program's own protocol log (WAYLAND_DEBUG) shows its window titled,
// configured by the compositor and given a picture.
TEST(Wayland, TheProgramOpensItsWindowWithOnlyWaylandDisplaySet) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setReadChannel(QProcess::StandardError);
    program.start(QStringLiteral(HOROSKOP_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    QByteArray log;
    const auto shown = [&] {
        const qsizetype titled =
            log.indexOf("xdg_toplevel@") >= 0
                ? log.indexOf(".set_title(\"Berechnung eines Horoskopdiagramms\")")
                : -1;
        const qsizetype configured = titled < 0 ? -1 : log.indexOf(".ack_configure(", titled);
        const qsizetype attached =
            configured < 0 ? -1 : log.indexOf(".attach(wl_buffer@", configured);
        return attached >= 0 && log.indexOf(".commit()", attached) >= 0;
    };
    const QDeadlineTimer deadline(60000);
    while (!shown() && program.state() == QProcess::Running && !deadline.hasExpired()) {
        program.waitForReadyRead(1000);
        log += program.readAllStandardError();
    }
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished();
    log += program.readAllStandardError();
    EXPECT_TRUE(running) << "the program ended with status " << program.exitCode();
    EXPECT_TRUE(shown()) << "no window with a picture; the program's log ends with:\n"
                         << log.right(2000).toStdString();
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
