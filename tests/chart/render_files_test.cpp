// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-render's files as scripts use them: its own standard streams named as paths,
// file names as bytes, long names, interrupted runs, closed streams, FIFOs without a reader,
// owners and modes of replaced and new files.
#include "render_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstring>

namespace {

// The names in a folder as bytes, sorted, without "." and "..".
QList<QByteArray> Entries(const QString& folder) {
    QList<QByteArray> names;
    DIR* stream = ::opendir(QFile::encodeName(folder).constData());
    if (stream == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(stream)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            names += name;
        }
    }
    ::closedir(stream);
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray PlainSvg(const QString& folder) {
    return RunScript(folder, R"("$R" $H --svg -)").out;
}

// A batch line for the plain chart with the extra keys given.
QByteArray BatchLine(const QByteArray& extra) {
    return R"({"day":1,"month":1,"year":2000,"hour":0,"minute":0,"lat":52.52,"lon":13.41,)"
           R"("zone":1)" +
           extra + "}\n";
}

TEST(RenderFiles, OwnStandardStreamsNamedAsPathsAreWrittenThroughThem) {
    QTemporaryDir dir;
    const QByteArray svg = PlainSvg(dir.path());
    ASSERT_TRUE(svg.startsWith("<?xml"));
    ASSERT_TRUE(QFile::link(dir.filePath("log.txt"), dir.filePath("link.txt")));
    // Each appends the picture to the log, as the shell's redirection asks.
    for (const char* script : {
             R"("$R" $H --svg /dev/stdout >> log.txt)",
             R"("$R" $H --svg /proc/self/fd/1 >> log.txt)",
             R"("$R" $H --svg /dev/fd/1 >> log.txt)",
             R"("$R" $H --svg log.txt >> log.txt)",
             R"("$R" $H --svg /dev/stderr 2>> log.txt)",
             R"("$R" $H --svg "$PWD/link.txt" --json 2>> log.txt > /dev/null)",
         }) {
        SCOPED_TRACE(script);
        WriteFile(dir.filePath("log.txt"), "precious\n");
        const ScriptResult result = RunScript(dir.path(), script);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(ReadFile(dir.filePath("log.txt")) == "precious\n" + svg);
        EXPECT_EQ(Entries(dir.path()), (QList<QByteArray>{"link.txt", "log.txt"}));
    }
    // Refused wherever "-" is: beside the JSON, for both pictures, in a batch.
    const QByteArray toStdout = BatchLine(R"(,"svg":"/dev/stdout")");
    const QByteArray toStderr = BatchLine(R"(,"png":"/dev/stderr")");
    struct Refusal {
        QString script;
        const char* message;
    };
    const QList<Refusal> refusals{
        {R"("$R" $H --png /dev/stdout --json > both.txt)", "--json and a picture"},
        {R"("$R" $H --png - --svg /proc/self/fd/1 > both.txt)", "standard output"},
        {R"("$R" $H --png /dev/stderr --svg both.txt 2> both.txt)", "standard error"},
        {R"("$R" $H --png both.txt --json >> both.txt)", "--json and a picture"},
        {"printf '%s' '" + toStdout + "' | \"$R\" --batch - > both.txt", "standard output"},
        {"printf '%s' '" + toStderr + "' | \"$R\" --batch - > both.txt", "standard error"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.script.toStdString());
        WriteFile(dir.filePath("both.txt"), "");
        const ScriptResult result = RunScript(dir.path(), refusal.script);
        const QByteArray both = ReadFile(dir.filePath("both.txt"));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE((result.err + both).contains(refusal.message))
            << (result.err + both).toStdString();
        EXPECT_FALSE(both.contains("<?xml") || both.contains("PNG")) << both.left(80).toStdString();
    }
}

TEST(RenderFiles, FileNamesFromTheCommandLineAreBytes) {
    QTemporaryDir dir;
    const QByteArray line = BatchLine(R"(,"png":"\u00fc.png")");
    const ScriptResult result = RunScript(
        dir.path(), "\"$R\" $H --png $'y\\xff.png' --svg $'\\xe4\\xf6.svg' && printf '%s' '" +
                        QString::fromUtf8(line) +
                        "' > $'in\\xff.jsonl' && \"$R\" --batch $'in\\xff.jsonl' > /dev/null");
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // A batch line's names are Unicode, written in UTF-8.
    EXPECT_EQ(Entries(dir.path()),
              (QList<QByteArray>{"in\xff.jsonl", "y\xff.png", "\xc3\xbc.png", "\xe4\xf6.svg"}));
    EXPECT_TRUE(ReadFile(dir.filePath("\u00fc.png")).startsWith("\x89PNG"));
    RunScript(dir.path(), "rm -f ./*");  // names that QTemporaryDir cannot spell
    // Other texts are read as UTF-8, as ever: an invalid byte is U+FFFD in the caption.
    const ScriptResult caption = RunScript(
        dir.path(), R"("$R" --day $'1\xff' --month 1 --year 2000 --hour 0 --minute 0 --lat 52.52 )"
                    R"(--lon 13.41 --zone 1 --json)");
    EXPECT_EQ(QJsonDocument::fromJson(caption.out)["captions"][0].toString(),
              QStringLiteral("1\ufffd.1.2000; 0 Uhr 0"));
}

TEST(RenderFiles, NamesUpToTheSystemsLongestAreWrittenAndReplaced) {
    QTemporaryDir dir;
    for (const int length : {248, 255}) {
        SCOPED_TRACE(length);
        const QByteArray name = QByteArray(length - 4, 'n') + ".png";
        for (int run = 0; run < 2; ++run) {  // new, then replaced
            const ScriptResult result =
                RunScript(dir.path(), R"("$R" $H --png "$N")", {"N=" + QString::fromLatin1(name)});
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        }
        EXPECT_EQ(Entries(dir.path()), QList<QByteArray>{name});
        QFile::remove(dir.filePath(QString::fromLatin1(name)));
    }
}

TEST(RenderFiles, OneFileThroughALinkedFolderIsRefusedForBothPictures) {
    QTemporaryDir dir;
    const ScriptResult result = RunScript(
        dir.path(),
        R"(mkdir real && ln -s real linked && "$R" $H --png linked/new.pic --svg real/new.pic)");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("cannot both go to")) << result.err.toStdString();
    EXPECT_TRUE(Entries(dir.filePath("real")).isEmpty());
}

// A device is written before any file is replaced: when it fails, the file keeps its content.
TEST(RenderFiles, AFailingDeviceReplacesNoFile) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("keep.png"), "old");
    const ScriptResult result = RunScript(dir.path(), R"("$R" $H --png keep.png --svg /dev/full)");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("No space left on device")) << result.err.toStdString();
    EXPECT_EQ(ReadFile(dir.filePath("keep.png")), "old");
    EXPECT_EQ(Entries(dir.path()), QList<QByteArray>{"keep.png"});
}

TEST(RenderFiles, ClosedStandardStreamsAreNamedAndNoFileTakesTheirNumbers) {
    QTemporaryDir dir;
    for (const char* script : {R"("$R" $H --json >&-)", R"("$R" $H --png /dev/stdout >&-)",
                               R"("$R" $H --svg - 0<&- >&-)"}) {
        SCOPED_TRACE(script);
        const ScriptResult result = RunScript(dir.path(), script);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains("standard output is closed")) << result.err.toStdString();
    }
    const ScriptResult files =
        RunScript(dir.path(), R"("$R" $H --png a.png --svg b.svg 0<&- >&- 2>&-)");
    EXPECT_EQ(files.exitCode, 0);
    EXPECT_TRUE(ReadFile(dir.filePath("a.png")).startsWith("\x89PNG"));
    EXPECT_TRUE(ReadFile(dir.filePath("b.svg")).startsWith("<?xml"));
    EXPECT_EQ(Entries(dir.path()), (QList<QByteArray>{"a.png", "b.svg"}));
}

// A batch line whose FIFO has no reader fails and the batch goes on; a single run waits for
// its reader, as a shell's redirection does.
TEST(RenderFiles, FifoWithoutAReaderFailsItsBatchLineOnly) {
    QTemporaryDir dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    const ScriptResult batch =
        RunScript(dir.path(), R"(timeout 20 "$R" --batch -)", {},
                  BatchLine(R"(,"png":"fifo")") + BatchLine(R"(,"svg":"after.svg")"));
    EXPECT_EQ(batch.exitCode, 2) << batch.err.toStdString();
    const QList<QByteArray> lines = batch.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << batch.out.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(lines[0])["error"].toString().contains("no reader"))
        << lines[0].toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(lines[1]).object().contains("lst"));
    EXPECT_TRUE(ReadFile(dir.filePath("after.svg")).startsWith("<?xml"));

    const ScriptResult single =
        RunScript(dir.path(), R"("$R" $H --png fifo & cat fifo > got.png; wait $!)");
    EXPECT_EQ(single.exitCode, 0) << single.err.toStdString();
    EXPECT_TRUE(ReadFile(dir.filePath("got.png")).startsWith("\x89PNG"));
}

// Nobody reads the FIFO. Either the renderer is stopped while it writes a large PNG into it,
// with the SVG's new file not yet written, or the FIFO is full and the SVG waits for it, with
// the PNG's new file written and waiting under its temporary name to replace the old one.
TEST(RenderFiles, InterruptedRunsLeaveNoFileBehind) {
    struct Case {
        int signal;
        bool batch;
        bool pngWaits;  // or the SVG
        bool nameless;  // whether the file system can make nameless files
    };
    const QList<Case> cases{
        {SIGTERM, false, true, true},  {SIGINT, false, true, true},   {SIGTERM, true, true, true},
        {SIGINT, true, true, true},    {SIGTERM, false, false, true}, {SIGHUP, true, false, true},
        {SIGTERM, false, true, false}, {SIGINT, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << strsignal(c.signal) << (c.batch ? ", batch" : "")
                                        << (c.pngWaits ? ", PNG waits" : ", SVG waits")
                                        << (c.nameless ? "" : ", no nameless files"));
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).canonicalPath();
        const QByteArray fifo = QFile::encodeName(folder + "/fifo");
        ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
        const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const int filler = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(filler, 0);
        if (!c.pngWaits) {
            const QByteArray chunk(4096, 'x');
            while (::write(filler, chunk.constData(), std::size_t(chunk.size())) > 0) {
            }
        }
        const QString png = c.pngWaits ? "fifo" : "a.png";
        const QString svg = c.pngWaits ? "a.svg" : "fifo";
        QProcess process;
        process.setWorkingDirectory(folder);
        if (!c.nameless) {
            process.setProcessEnvironment(FaultEnvironment("tmpfile", folder));
        }
        if (c.batch) {
            process.start(RendererUnderTest(), {"--batch", "-"});
            // Standard input stays open: the batch is still reading.
            process.write(BatchLine(R"(,"size":"3000x3000","png":")" + png.toUtf8() +
                                    R"(","svg":")" + svg.toUtf8() + "\""));
            ASSERT_TRUE(process.waitForBytesWritten());
        } else {
            process.start(RendererUnderTest(),
                          QString::fromLatin1(kPlainChart).split(u' ') +
                              QStringList{"--size", "3000x3000", "--png", png, "--svg", svg});
        }
        ASSERT_TRUE(process.waitForStarted());
        if (c.pngWaits) {
            pollfd waiting{reader, POLLIN, 0};
            ASSERT_EQ(::poll(&waiting, 1, 30000), 1) << "the PNG never came";
        } else {
            // Until the PNG's file has its temporary name.
            for (int i = 0; i < 3000 && Entries(folder).size() < 2; ++i) {
                ::usleep(10000);
            }
            ASSERT_EQ(Entries(folder).size(), 2) << "the PNG was never written";
        }
        ::kill(pid_t(process.processId()), c.signal);
        ASSERT_TRUE(process.waitForFinished(30000));
        ::close(reader);
        ::close(filler);
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(process.exitCode(), c.signal);
        EXPECT_EQ(Entries(folder), QList<QByteArray>{"fifo"});
    }
    // A reader that has gone ends the run as the pipe's signal does.
    QTemporaryDir dir;
    const ScriptResult piped =
        RunScript(dir.path(),
                  R"("$R" $H --size 3000x3000 --png - --svg a.svg | true; exit ${PIPESTATUS[0]})");
    EXPECT_EQ(piped.exitCode, 128 + SIGPIPE) << piped.err.toStdString();
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
    // A batch whose reader takes one line, with the pictures of the lines after it on the way.
    QByteArray lines;
    for (int i = 0; i < 200; ++i) {
        lines +=
            BatchLine(QByteArrayLiteral(R"(,"size":"100x100","png":"p)") + QByteArray::number(i) +
                      R"(.png","svg":"s)" + QByteArray::number(i) + R"(.svg")");
    }
    const ScriptResult batch = RunScript(
        dir.path(), R"("$R" --batch - | head -1 > /dev/null; exit ${PIPESTATUS[0]})", {}, lines);
    EXPECT_EQ(batch.exitCode, 128 + SIGPIPE) << batch.err.toStdString();
    const QList<QByteArray> left = Entries(dir.path());
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const QByteArray& name) {
        return name.startsWith('.');
    })) << left.join(' ').toStdString();
}

TEST(RenderFiles, ReplacedFilesKeepOwnerGroupAndModeAndHardLinksTheOldContent) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    QTemporaryDir dir;
    const QString target = dir.filePath("chart.png");
    WriteFile(target, "old");
    const QByteArray path = QFile::encodeName(target);
    ASSERT_EQ(::chown(path.constData(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(path.constData(), 0640), 0);
    ASSERT_EQ(::link(path.constData(), QFile::encodeName(dir.filePath("hard.png")).constData()), 0);
    const ScriptResult result = RunScript(dir.path(), R"("$R" $H --png chart.png)");
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    struct stat status {};
    ASSERT_EQ(::stat(path.constData(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 8765u);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_TRUE(ReadFile(target).startsWith("\x89PNG"));
    EXPECT_EQ(ReadFile(dir.filePath("hard.png")), "old");
}

TEST(RenderFiles, NewFilesTakeTheUmask) {
    QTemporaryDir dir;
    for (const auto& [umask, mode] : {std::pair{"077", 0600u}, std::pair{"022", 0644u}}) {
        SCOPED_TRACE(umask);
        const ScriptResult result =
            RunScript(dir.path(), R"(rm -f n.png n.svg; umask $U; "$R" $H --png n.png --svg n.svg)",
                      {QStringLiteral("U=") + umask});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        for (const char* name : {"n.png", "n.svg"}) {
            struct stat status {};
            ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(name)).constData(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, mode) << name;
        }
    }
}

}  // namespace
