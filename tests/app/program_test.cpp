// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs started as a script, cron or sudo would start them: without a display, without
// a private runtime folder. What they print is all a script sees.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// Start fills the four fields by position, so their order has to match its return statement. The
// defaults stand for a run that did not end well, so a value left unfilled cannot pass for
// success.
struct Finished {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program with the given variables removed from the test's environment and others set.
Finished Start(const QString& program, const QStringList& arguments, const QStringList& unset,
               const QMap<QString, QString>& set = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : unset) {
        environment.remove(name);
    }
    for (auto variable = set.begin(); variable != set.end(); ++variable) {
        environment.insert(variable.key(), variable.value());
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus(), process.exitCode(), process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// QT_QPA_PLATFORM belongs here too: a test run set to "offscreen" would otherwise let the window
// start without a display.
const QStringList kNoSession = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                                "XDG_RUNTIME_DIR"};

// One line on standard error that says there is no session and points to the renderer, and
// status 1: an ordinary failure, not the toolkit's abort.
void ExpectNoSessionLine(const Finished& run) {
    ASSERT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    const QString err = QString::fromUtf8(run.err);
    EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.endsWith(u'\n'));
    EXPECT_TRUE(err.startsWith(QStringLiteral("horoskop: Keine grafische Sitzung")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("horoskop-render"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("Reinstalling"))) << err.toStdString();
}

TEST(Program, WithoutASessionTheWindowSaysSoInOneLineAndPointsToTheRenderer) {
    ExpectNoSessionLine(Start(QStringLiteral(HOROSKOP_PROGRAM), {}, kNoSession));
}

// An X display number that no server holds here.
QString AbsentDisplay() {
    int number = 49;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
           QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number))) {
        ++number;
    }
    return QStringLiteral(":%1").arg(number);
}

// A display that is named but not there is no session either: the same line, not the toolkit's
// several lines and abort.
TEST(Program, ADisplayNamedButNotThereGetsTheSameLine) {
    QTemporaryDir runtime;
    const QString display = AbsentDisplay();
    const QString socket = QStringLiteral("horoskop-no-compositor");
    const QMap<QString, QString> cases[] = {
        {{"DISPLAY", display}},
        {{"WAYLAND_DISPLAY", socket}, {"XDG_RUNTIME_DIR", runtime.path()}},
        {{"WAYLAND_DISPLAY", socket},
         {"XDG_RUNTIME_DIR", runtime.path()},
         {"QT_QPA_PLATFORM", "wayland"}},
        {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", runtime.path()}},
        {{"DISPLAY", display}, {"WAYLAND_DISPLAY", socket}, {"XDG_RUNTIME_DIR", runtime.path()}},
    };
    for (const auto& set : cases) {
        SCOPED_TRACE(QStringList(set.keys()).join(' ').toStdString());
        const Finished run = Start(QStringLiteral(HOROSKOP_PROGRAM), {}, kNoSession, set);
        ExpectNoSessionLine(run);
        for (const QString& value : {display, socket}) {
            if (set.values().contains(value)) {
                EXPECT_TRUE(QString::fromUtf8(run.err).contains(value)) << run.err.toStdString();
            }
        }
    }
}

// An argument that neither the program nor the toolkit takes is refused before any window,
// whether there is a display or not; the toolkit's own options are still taken.
TEST(Program, UnknownOptionsAreRefusedWithAPointerToHelp) {
    const QMap<QString, QString> offscreen = {{"QT_QPA_PLATFORM", "offscreen"}};
    const struct {
        QStringList arguments;
        const char* refused;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--skyy"}, "--skyy"},
        {{"--sky", "-x"}, "-x"},
        {{"Weil der Stadt"}, "Weil der Stadt"},
        {{"-style", "fusion", "--sky", "--bogus"}, "--bogus"},
        {{"-style=fusion", "--platform", "offscreen", "-reverse", "--bogus"}, "--bogus"},
        {{"--bogus", "--help"}, "--bogus"},
        {{"--version", "--bogus"}, "--bogus"},
    };
    for (const QMap<QString, QString>& set : {QMap<QString, QString>(), offscreen}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(
                (set.keys().join(' ') + " horoskop " + c.arguments.join(' ')).toStdString());
            const Finished run =
                Start(QStringLiteral(HOROSKOP_PROGRAM), c.arguments, kNoSession, set);
            ASSERT_EQ(run.status, QProcess::NormalExit);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_TRUE(run.out.isEmpty());
            const QString err = QString::fromUtf8(run.err);
            EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
            EXPECT_TRUE(err.contains(QString::fromUtf8("„%1“").arg(c.refused)))
                << err.toStdString();
            EXPECT_TRUE(err.contains(QStringLiteral("horoskop --help"))) << err.toStdString();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The core application needs no display, so the tests themselves run where the programs under
    // test find none.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
