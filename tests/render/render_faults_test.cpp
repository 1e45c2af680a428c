// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-render with its file writer's system calls failing in turn (by a preloaded shim):
// every failure is reported, keeps every old file and leaves nothing behind; every run is
// right or refused.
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

// A batch line for the plain chart with its pictures.
QByteArray PictureLine(const QString& png, const QString& svg) {
    return R"({"day":1,"month":1,"year":2000,"hour":0,"minute":0,"lat":52.52,"lon":13.41,)"
           R"("zone":1,"png":")" +
           png.toUtf8() + R"(","svg":")" + svg.toUtf8() + "\"}\n";
}

// The PNG goes to a sound folder and the SVG to the faulty one, each over an old file; in a
// single run and in a batch line.
TEST(RenderFaults, EveryFailingCallIsReportedAndKeepsAllOldFiles) {
    for (const char* call :
         {"open", "write", "fsync", "dirsync", "link", "rename", "close", "fchmod"}) {
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(testing::Message() << call << (batch ? " in a batch" : ""));
            QTemporaryDir sound;
            QTemporaryDir faulty;
            const QString folder = QDir(faulty.path()).canonicalPath();
            const QString png = QDir(sound.path()).canonicalPath() + "/keep.png";
            const QString svg = folder + "/old.svg";
            WriteFile(png, "old png");
            WriteFile(svg, "old svg");
            const RunResult result =
                batch ? RunWithFault(call, folder, {"--batch", "-"}, PictureLine(png, svg))
                      : RunWithFault(call, folder,
                                     QString::fromLatin1(kPlainChart).split(u' ') +
                                         QStringList{"--png", png, "--svg", svg});
            const QString message = batch ? QJsonDocument::fromJson(result.out)["error"].toString()
                                          : QString::fromUtf8(result.err);
            EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
            EXPECT_TRUE(message.contains("cannot write \"" + svg + "\": ") &&
                        message.contains("Input/output error"))
                << message.toStdString();
            EXPECT_EQ(ReadFile(png), "old png");
            EXPECT_EQ(ReadFile(svg), "old svg");
            EXPECT_EQ(Entries(sound.path()), QStringList{"keep.png"});
            EXPECT_EQ(Entries(folder), QStringList{"old.svg"});
        }
    }
}

// Each call failing alone, the 1st to the 20th time it is made for the faulty folder: a
// picture is either written whole or refused with its file named and the old file kept, and
// nothing is left behind. Two lines of a batch over old files; a single run too.
TEST(RenderFaults, EachCallFailingAtItsNthTimeGivesARightOrRefusedOutput) {
    for (const char* call :
         {"open", "write", "fsync", "dirsync", "link", "rename", "close", "fchmod", "fchown"}) {
        for (const bool batch : {false, true}) {
            for (int n = 1; n <= 20; ++n) {
                SCOPED_TRACE(testing::Message()
                             << call << " at call " << n << (batch ? " in a batch" : ""));
                QTemporaryDir sound;
                QTemporaryDir faulty;
                QTemporaryDir marks;
                const QString folder = QDir(faulty.path()).canonicalPath();
                const int lines = batch ? 2 : 1;
                QStringList pngs;
                QStringList svgs;
                QByteArray input;
                for (int line = 0; line < lines; ++line) {
                    pngs +=
                        QDir(sound.path()).canonicalPath() + QStringLiteral("/%1.png").arg(line);
                    svgs += folder + QStringLiteral("/%1.svg").arg(line);
                    WriteFile(pngs.back(), "old png");
                    WriteFile(svgs.back(), "old svg");
                    input += PictureLine(pngs.back(), svgs.back());
                }
                const QString hit = marks.filePath("hit");
                const QStringList variables{"HOROSKOP_FAULT_AT=" + QString::number(n),
                                            "HOROSKOP_FAULT_HIT=" + hit};
                const RunResult result =
                    batch ? RunWithFault(call, folder, {"--batch", "-"}, input, variables)
                          : RunWithFault(call, folder,
                                         QString::fromLatin1(kPlainChart).split(u' ') +
                                             QStringList{"--png", pngs[0], "--svg", svgs[0]},
                                         {}, variables);
                if (!QFile::exists(hit)) {
                    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
                    break;  // the call is made fewer than n times
                }
                const QList<QByteArray> answers = result.out.trimmed().split('\n');
                for (int line = 0; line < lines; ++line) {
                    const QString message =
                        batch ? QJsonDocument::fromJson(answers.value(line))["error"].toString()
                              : QString::fromUtf8(result.err);
                    if (message.isEmpty()) {
                        EXPECT_TRUE(ReadFile(pngs[line]).startsWith("\x89PNG")) << line;
                        EXPECT_TRUE(ReadFile(svgs[line]).startsWith("<?xml")) << line;
                    } else {
                        EXPECT_TRUE(message.contains("cannot write \"" + svgs[line] + "\": "))
                            << message.toStdString();
                        EXPECT_EQ(ReadFile(pngs[line]), "old png") << line;
                        EXPECT_EQ(ReadFile(svgs[line]), "old svg") << line;
                    }
                }
                EXPECT_EQ(result.exitCode == 0,
                          !result.out.contains("\"error\"") && result.err.isEmpty())
                    << result.err.toStdString();
                EXPECT_EQ(Entries(sound.path()).size(), lines);
                EXPECT_EQ(Entries(folder).size(), lines);
            }
        }
    }
}

// Where the file system cannot make nameless files, the new file has a hidden name of its own
// until it replaces the old one; where it cannot swap two names, each old file is replaced by
// a plain rename. Either way the files are replaced whole, in a single run and in a batch, and
// nothing is left behind.
TEST(RenderFaults, FileSystemsWithoutNamelessFilesOrSwapsStillReplaceFilesWhole) {
    for (const char* fault : {"tmpfile", "noexchange"}) {
        SCOPED_TRACE(fault);
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).canonicalPath();
        WriteFile(folder + "/old.png", "old");
        const RunResult single = RunWithFault(
            fault, folder,
            QString::fromLatin1(kPlainChart).split(u' ') +
                QStringList{"--png", folder + "/old.png", "--svg", folder + "/new.svg"});
        EXPECT_EQ(single.exitCode, 0) << single.err.toStdString();
        EXPECT_TRUE(ReadFile(folder + "/old.png").startsWith("\x89PNG"));
        EXPECT_TRUE(ReadFile(folder + "/new.svg").startsWith("<?xml"));
        EXPECT_EQ(Entries(folder), (QStringList{"new.svg", "old.png"}));
        WriteFile(folder + "/old.png", "old");
        const RunResult batch =
            RunWithFault(fault, folder, {"--batch", "-"},
                         PictureLine(folder + "/old.png", folder + "/new.svg") +
                             PictureLine(folder + "/old.png", folder + "/other.svg"));
        EXPECT_EQ(batch.exitCode, 0) << batch.out.toStdString();
        EXPECT_TRUE(ReadFile(folder + "/old.png").startsWith("\x89PNG"));
        EXPECT_EQ(Entries(folder), (QStringList{"new.svg", "old.png", "other.svg"}));
    }
}

// There, a target refused after its new file was made (its permissions cannot be given) takes
// the new file's hidden name with it.
TEST(RenderFaults, ARefusedTargetLeavesNoNamedNewFileBehind) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    WriteFile(folder + "/old.png", "old");
    const RunResult result = RunWithFault(
        "tmpfile+fchmod", folder,
        QString::fromLatin1(kPlainChart).split(u' ') + QStringList{"--png", folder + "/old.png"});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains("cannot keep the old file's permissions"))
        << result.err.toStdString();
    EXPECT_EQ(ReadFile(folder + "/old.png"), "old");
    EXPECT_EQ(Entries(folder), QStringList{"old.png"});
}

}  // namespace
