// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs started as a script, cron or sudo would start them: without a display, without
// a private runtime folder. What they print is all a script sees.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFileInfo>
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

// The program with the given variables removed from the test's environment.
Finished Start(const QString& program, const QStringList& arguments, const QStringList& unset) {
    // The rest of the environment stays as the test has it, so only the removed names differ from
    // an ordinary run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : unset) {
        environment.remove(name);
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // After 30 seconds without an end the program is killed; the second wait collects it, and its
    // status then reads CrashExit, which the tests' first assertion rejects.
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

TEST(Program, WithoutASessionTheWindowSaysSoInOneLineAndPointsToTheRenderer) {
    const Finished run = Start(QStringLiteral(HOROSKOP_PROGRAM), {}, kNoSession);
    // An ordinary failure, not the toolkit's abort.
    ASSERT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    const QString err = QString::fromUtf8(run.err);
    // One newline in all, and that one at the end, means exactly one complete line.
    EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.endsWith(u'\n'));
    EXPECT_TRUE(err.contains(QStringLiteral("Keine grafische Sitzung"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("horoskop-render"))) << err.toStdString();
    // This word comes from the toolkit's own message about a platform plugin that cannot be
    // loaded.
    EXPECT_FALSE(err.contains(QStringLiteral("Reinstalling"))) << err.toStdString();
}

TEST(Program, RendererWithoutARuntimeFolderPrintsNothingOnStandardError) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    const Finished run = Start(QStringLiteral(HOROSKOP_RENDER),
                               {"--day", "27", "--month", "12", "--year", "1571", "--hour", "15",
                                "--minute", "0", "--place", "Weil der Stadt, D", "--png", png},
                               kNoSession);
    ASSERT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Qt itself warns on standard error when XDG_RUNTIME_DIR is missing, so the renderer has to
    // avoid or silence that.
    EXPECT_EQ(run.err.toStdString(), "");
    // A missing file has size 0, so this also checks that the picture was written.
    EXPECT_TRUE(QFileInfo(png).size() > 0);
}

}  // namespace

int main(int argc, char** argv) {
    // The core application needs no display, so the tests themselves run where the programs under
    // test find none.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
