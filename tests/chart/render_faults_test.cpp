// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-render with its file writer's system calls failing in turn (by a preloaded shim):
// every failure is reported, keeps every old file and leaves nothing behind.
#include "render_run.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace {

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The renderer with the call failing for the files of the folder; the rest of the system as
// it is.
ScriptResult RunWithFault(const QString& call, const QString& folder, const QStringList& arguments,
                          const QByteArray& standardInput = {}) {
    QProcess process;
    process.setProcessEnvironment(FaultEnvironment(call, folder));
    process.start(RendererUnderTest(), arguments);
    process.write(standardInput);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// The PNG goes to a sound folder and the SVG to the faulty one, each over an old file; in a
// single run and in a batch line.
TEST(RenderFaults, EveryFailingCallIsReportedAndKeepsAllOldFiles) {
    for (const char* call : {"open", "write", "fsync", "link", "rename", "close"}) {
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(testing::Message() << call << (batch ? " in a batch" : ""));
            QTemporaryDir sound;
            QTemporaryDir faulty;
            const QString folder = QDir(faulty.path()).canonicalPath();
            const QString png = QDir(sound.path()).canonicalPath() + "/keep.png";
            const QString svg = folder + "/old.svg";
            WriteFile(png, "old png");
            WriteFile(svg, "old svg");
            const ScriptResult result =
                batch ? RunWithFault(call, folder, {"--batch", "-"},
                                     R"({"day":1,"month":1,"year":2000,"hour":0,"minute":0,)"
                                     R"("lat":52.52,"lon":13.41,"zone":1,"png":")" +
                                         png.toUtf8() + R"(","svg":")" + svg.toUtf8() + "\"}\n")
                      : RunWithFault(call, folder,
                                     QString::fromLatin1(kPlainChart).split(u' ') +
                                         QStringList{"--png", png, "--svg", svg});
            const QString message = batch ? QJsonDocument::fromJson(result.out)["error"].toString()
                                          : QString::fromUtf8(result.err);
            EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
            EXPECT_TRUE(message.contains("cannot write \"" + svg + "\": Input/output error"))
                << message.toStdString();
            EXPECT_EQ(ReadFile(png), "old png");
            EXPECT_EQ(ReadFile(svg), "old svg");
            EXPECT_EQ(Entries(sound.path()), QStringList{"keep.png"});
            EXPECT_EQ(Entries(folder), QStringList{"old.svg"});
        }
    }
}

// Where the file system cannot make nameless files, the new file has a hidden name of its own
// until it replaces the old one.
TEST(RenderFaults, WithoutNamelessFilesAHiddenNameServesAndGoes) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    WriteFile(folder + "/old.png", "old");
    const ScriptResult result =
        RunWithFault("tmpfile", folder,
                     QString::fromLatin1(kPlainChart).split(u' ') +
                         QStringList{"--png", folder + "/old.png", "--svg", folder + "/new.svg"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(ReadFile(folder + "/old.png").startsWith("\x89PNG"));
    EXPECT_TRUE(ReadFile(folder + "/new.svg").startsWith("<?xml"));
    EXPECT_EQ(Entries(folder), (QStringList{"new.svg", "old.png"}));
}

}  // namespace
