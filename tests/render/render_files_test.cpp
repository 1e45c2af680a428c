// SPDX-License-Identifier: GPL-3.0-or-later
// horoskop-render's files as scripts use them: its own standard streams and its own input named
// as paths, file names as bytes, long names, interrupted and killed runs, closed streams, FIFOs
// without a reader or shared by many lines, targets changed while a line waits, file-size
// limits, owners, modes and attributes of replaced and new files.
#include "render_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <tuple>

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
        const RunResult result = RunScript(dir.path(), script);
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
        const RunResult result = RunScript(dir.path(), refusal.script);
        const QByteArray both = ReadFile(dir.filePath("both.txt"));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE((result.err + both).contains(refusal.message))
            << (result.err + both).toStdString();
        EXPECT_FALSE(both.contains("<?xml") || both.contains("PNG")) << both.left(80).toStdString();
    }
}

// The batch's input named by a line, as its file or as the program's own standard input: a
// file, or a pipe that the picture would flow back into.
TEST(RenderFiles, TheBatchsOwnInputIsRefusedAsItsStreamsAre) {
    QTemporaryDir dir;
    struct Case {
        const char* target;
        const char* script;
    };
    for (const Case& c : {
             Case{"in.jsonl", R"("$R" --batch in.jsonl)"},
             Case{"/dev/stdin", R"("$R" --batch - < in.jsonl)"},
             Case{"in.jsonl", R"("$R" --batch /dev/stdin < in.jsonl)"},
             Case{"/proc/self/fd/0", R"(cat in.jsonl | "$R" --batch -)"},
             Case{"/dev/stdin", R"(cat in.jsonl | "$R" --batch -)"},
         }) {
        SCOPED_TRACE(testing::Message() << c.target << ": " << c.script);
        const QByteArray input = BatchLine(R"(,"svg":")" + QByteArray(c.target) + "\"") +
                                 BatchLine(R"(,"svg":"after.svg")");
        WriteFile(dir.filePath("in.jsonl"), input);
        const RunResult result = RunScript(dir.path(), c.script);
        EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
        const QList<QByteArray> lines = result.out.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 2) << result.out.left(400).toStdString();
        EXPECT_EQ(QJsonDocument::fromJson(lines[0])["error"].toString(),
                  QStringLiteral("cannot write \"%1\": it is the batch's own input")
                      .arg(QLatin1String(c.target)));
        EXPECT_TRUE(QJsonDocument::fromJson(lines[1]).object().contains("lst"));
        EXPECT_EQ(ReadFile(dir.filePath("in.jsonl")), input);
        EXPECT_EQ(Entries(dir.path()), (QList<QByteArray>{"after.svg", "in.jsonl"}));
        QFile::remove(dir.filePath("after.svg"));
    }
}

TEST(RenderFiles, FileNamesFromTheCommandLineAreBytes) {
    QTemporaryDir dir;
    const QByteArray line = BatchLine(R"(,"png":"\u00fc.png")");
    const RunResult result = RunScript(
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
    const RunResult caption = RunScript(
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
            const RunResult result =
                RunScript(dir.path(), R"("$R" $H --png "$N")", {"N=" + QString::fromLatin1(name)});
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        }
        EXPECT_EQ(Entries(dir.path()), QList<QByteArray>{name});
        QFile::remove(dir.filePath(QString::fromLatin1(name)));
    }
}

TEST(RenderFiles, OneFileThroughALinkedFolderIsRefusedForBothPictures) {
    QTemporaryDir dir;
    const RunResult result = RunScript(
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
    const RunResult result = RunScript(dir.path(), R"("$R" $H --png keep.png --svg /dev/full)");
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
        const RunResult result = RunScript(dir.path(), script);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains("standard output is closed")) << result.err.toStdString();
    }
    // A run that answers on standard output and cannot writes no file: closed from the start,
    // or failing its answer.
    WriteFile(dir.filePath("keep.png"), "old");
    WriteFile(dir.filePath("in.jsonl"), BatchLine(R"(,"png":"new.png")"));
    for (const char* script :
         {R"("$R" --batch in.jsonl >&-)", R"("$R" $H --png new.png --json >&-)",
          R"("$R" $H --png keep.png --json > /dev/full)"}) {
        SCOPED_TRACE(script);
        const RunResult result = RunScript(dir.path(), script);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains("standard output")) << result.err.toStdString();
        EXPECT_EQ(Entries(dir.path()), (QList<QByteArray>{"in.jsonl", "keep.png"}));
        EXPECT_EQ(ReadFile(dir.filePath("keep.png")), "old");
    }
    QFile::remove(dir.filePath("keep.png"));
    QFile::remove(dir.filePath("in.jsonl"));
    const RunResult files =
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
    const RunResult batch =
        RunScript(dir.path(), R"(timeout 20 "$R" --batch -)", {},
                  BatchLine(R"(,"png":"fifo")") + BatchLine(R"(,"svg":"after.svg")"));
    EXPECT_EQ(batch.exitCode, 2) << batch.err.toStdString();
    const QList<QByteArray> lines = batch.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << batch.out.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(lines[0])["error"].toString().contains("no reader"))
        << lines[0].toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(lines[1]).object().contains("lst"));
    EXPECT_TRUE(ReadFile(dir.filePath("after.svg")).startsWith("<?xml"));

    const RunResult single =
        RunScript(dir.path(), R"("$R" $H --png fifo & cat fifo > got.png; wait $!)");
    EXPECT_EQ(single.exitCode, 0) << single.err.toStdString();
    EXPECT_TRUE(ReadFile(dir.filePath("got.png")).startsWith("\x89PNG"));
}

// Makes a FIFO and opens it for reading, without waiting for a writer: the reader's
// descriptor, or -1.
int NewFifoWithReader(const QByteArray& path) {
    return ::mkfifo(path.constData(), 0600) == 0
               ? ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
               : -1;
}

// Reads the FIFO a little at a time, with pauses, until the process has ended and every
// writer has closed it.
QByteArray ReadSlowly(int reader, QProcess& process) {
    QByteArray got;
    char chunk[4096];
    for (int round = 0; round < 60000; ++round) {
        const ssize_t size = ::read(reader, chunk, sizeof chunk);
        if (size > 0) {
            got.append(chunk, size);
        } else if (size == 0 && process.state() == QProcess::NotRunning) {
            break;
        } else {
            process.waitForFinished(1);
        }
        ::usleep(100);
    }
    return got;
}

// 64 lines naming one FIFO, read slowly: their pictures arrive whole, one after another, in
// input order.
TEST(RenderFiles, LinesSharingAFifoWriteWholePicturesInTurn) {
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("ff"));
    const int reader = NewFifoWithReader(fifo);
    ASSERT_GE(reader, 0);
    QByteArray input;
    for (int day = 1; day <= 64; ++day) {
        input += R"({"day":)" + QByteArray::number(day) +
                 R"(,"month":1,"year":2000,"hour":0,"minute":0,"lat":52.52,"lon":13.41,)"
                 R"("zone":1,"size":"300x300","svg":"ff"})"
                 "\n";
    }
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(RendererUnderTest(), {"--batch", "-"});
    process.write(input);
    process.closeWriteChannel();
    const QByteArray got = ReadSlowly(reader, process);
    ::close(reader);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArrayList documents = [&] {
        QByteArrayList parts;
        qsizetype from = got.indexOf("<?xml");
        while (from >= 0) {
            const qsizetype next = got.indexOf("<?xml", from + 1);
            parts += got.mid(from, next < 0 ? -1 : next - from);
            from = next;
        }
        return parts;
    }();
    ASSERT_EQ(documents.size(), 64) << got.size();
    for (int day = 1; day <= 64; ++day) {
        SCOPED_TRACE(day);
        const QByteArray& document = documents[day - 1];
        EXPECT_TRUE(document.trimmed().endsWith("</svg>")) << document.right(40).toStdString();
        EXPECT_TRUE(document.contains(QByteArray::number(day) + ".1.2000; 0 Uhr 0"));
        EXPECT_EQ(document.count("</svg>"), 1);
    }
}

// The new files of the process in the folder: held open nameless ("#" and the inode), or
// under a hidden name.
int NewFilesIn(qint64 pid, const QString& folder) {
    const QByteArray descriptors = "/proc/" + QByteArray::number(pid) + "/fd/";
    const QList<QByteArray> fds = Entries(QString::fromLatin1(descriptors));
    const QByteArray nameless = QFile::encodeName(folder) + "/#";
    const QList<QByteArray> names = Entries(folder);
    return int(std::count_if(fds.begin(), fds.end(),
                             [&](const QByteArray& fd) {
                                 const QByteArray link = descriptors + fd;
                                 char target[4096];
                                 const ssize_t size =
                                     ::readlink(link.constData(), target, sizeof target);
                                 const QByteArray path(target, std::max<ssize_t>(size, 0));
                                 return path.startsWith(nameless) && path.endsWith(" (deleted)");
                             }) +
               std::count_if(names.begin(), names.end(),
                             [](const QByteArray& name) { return name.startsWith(".horoskop-"); }));
}

// A line's target is moved away and a folder made in its place while the line waits to be
// put in place, behind an earlier line's picture for a FIFO that is read only then: the
// folder stays in sight and the line is refused.
TEST(RenderFiles, ATargetThatBecameAFolderMeanwhileStaysInSight) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    const QByteArray fifo = QFile::encodeName(folder + "/ff");
    const int reader = NewFifoWithReader(fifo);
    ASSERT_GE(reader, 0);
    WriteFile(folder + "/T", "old");
    // The target's line in a later block than the FIFO's, so that it is drawn meanwhile.
    QByteArray input = BatchLine(R"(,"size":"3000x3000","png":"ff")");
    for (int n = 0; n < 15; ++n) {
        input += BatchLine({});
    }
    input += BatchLine(R"(,"size":"100x100","svg":"T")");
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(RendererUnderTest(), {"--batch", "-"});
    process.write(input);
    ASSERT_TRUE(process.waitForBytesWritten());
    process.closeWriteChannel();
    for (int i = 0; i < 3000 && NewFilesIn(process.processId(), folder) == 0; ++i) {
        ::usleep(10000);
    }
    ASSERT_GT(NewFilesIn(process.processId(), folder), 0);
    ASSERT_TRUE(QFile::rename(folder + "/T", folder + "/T.moved"));
    ASSERT_TRUE(QDir(folder).mkdir("T"));
    WriteFile(folder + "/T/mine", "mine");
    ReadSlowly(reader, process);
    ::close(reader);
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(QJsonDocument::fromJson(lines.back())["error"].toString(),
              QStringLiteral("cannot write \"T\": it is no longer a regular file, and is kept"));
    EXPECT_EQ(Entries(folder), (QList<QByteArray>{"T", "T.moved", "ff"}));
    EXPECT_EQ(Entries(folder + "/T"), QList<QByteArray>{"mine"});
    EXPECT_EQ(ReadFile(folder + "/T.moved"), "old");
}

// Beyond the file-size limit a write fails with its reason, as any failing write does: the
// line fails and the batch goes on; a single run keeps its old file.
TEST(RenderFiles, AFileSizeLimitFailsThePicturesBeyondIt) {
    QTemporaryDir dir;
    WriteFile(dir.filePath("big.png"), "old");
    const RunResult batch = RunScript(
        dir.path(), R"(ulimit -f 100 && "$R" --batch -)", {},
        BatchLine(R"(,"size":"3000x3000","png":"big.png")") + BatchLine(R"(,"png":"small.png")"));
    EXPECT_EQ(batch.exitCode, 2) << batch.err.toStdString();
    const QList<QByteArray> lines = batch.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2) << batch.out.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(lines[0])["error"].toString(),
              QStringLiteral("cannot write \"big.png\": File too large"));
    EXPECT_TRUE(QJsonDocument::fromJson(lines[1]).object().contains("lst"));
    const RunResult single =
        RunScript(dir.path(), R"(ulimit -f 100 && "$R" $H --size 3000x3000 --png big.png)");
    EXPECT_EQ(single.exitCode, 2);
    EXPECT_TRUE(single.err.contains("cannot write \"big.png\": File too large"))
        << single.err.toStdString();
    EXPECT_EQ(ReadFile(dir.filePath("big.png")), "old");
    EXPECT_EQ(Entries(dir.path()), (QList<QByteArray>{"big.png", "small.png"}));
}

// Killed while its answers wait for a reader that has stalled and its charts' files wait to be
// put in place: those files had no names yet, and none is left.
TEST(RenderFiles, AKilledBatchLeavesNoFileBehind) {
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    const QByteArray fifo = QFile::encodeName(dir.filePath("answers"));
    const int reader = NewFifoWithReader(fifo);
    ASSERT_GE(reader, 0);
    QByteArray input;
    for (int i = 0; i < 600; ++i) {
        input +=
            BatchLine(QByteArrayLiteral(R"(,"size":"100x100","png":"p)") + QByteArray::number(i) +
                      R"(.png","svg":"s)" + QByteArray::number(i) + R"(.svg")");
    }
    WriteFile(folder + "/in.jsonl", input);
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(dir.filePath("answers"));
    process.start(RendererUnderTest(), {"--batch", "in.jsonl"});
    ASSERT_TRUE(process.waitForStarted());
    // Until the answers fill the FIFO and many files wait.
    int waiting = 0;
    for (int i = 0; i < 1000 && waiting < 100; ++i) {
        ::usleep(10000);
        int queued = 0;
        ::ioctl(reader, FIONREAD, &queued);
        waiting = queued < 60000 ? 0 : NewFilesIn(process.processId(), folder);
    }
    ::kill(pid_t(process.processId()), SIGKILL);
    ASSERT_TRUE(process.waitForFinished(30000));
    ::close(reader);
    EXPECT_GE(waiting, 100) << "the files never came";
    const QList<QByteArray> left = Entries(folder);
    EXPECT_LE(std::count_if(left.begin(), left.end(),
                            [](const QByteArray& name) { return name.startsWith('.'); }),
              2)
        << left.size();
}

// Whether a thread of the process waits to write into a pipe or FIFO.
bool WaitsToWriteAPipe(qint64 pid) {
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return std::any_of(threads.begin(), threads.end(), [&](const QString& thread) {
        return ReadFile(tasks + "/" + thread + "/wchan").contains("pipe_write");
    });
}

// Nobody reads the FIFO. The renderer is stopped while it writes a picture into it, with the
// other picture's new file written and waiting to replace the old one: nameless, or, where the
// file system cannot make nameless files, under its temporary name.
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
        const int reader = NewFifoWithReader(fifo);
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
        } else if (c.nameless) {
            for (int i = 0; i < 3000 && !WaitsToWriteAPipe(process.processId()); ++i) {
                ::usleep(10000);
            }
            ASSERT_TRUE(WaitsToWriteAPipe(process.processId())) << "the SVG never came";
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
    const RunResult piped =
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
    const RunResult batch = RunScript(
        dir.path(), R"("$R" --batch - | head -1 > /dev/null; exit ${PIPESTATUS[0]})", {}, lines);
    EXPECT_EQ(batch.exitCode, 128 + SIGPIPE) << batch.err.toStdString();
    const QList<QByteArray> left = Entries(dir.path());
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const QByteArray& name) {
        return name.startsWith('.');
    })) << left.join(' ').toStdString();
}

// The set-user-ID, set-group-ID and sticky bits too, which a change of owner after them would
// clear.
TEST(RenderFiles, ReplacedFilesKeepOwnerGroupAndModeAndHardLinksTheOldContent) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    for (const mode_t mode : {0640, 04755, 02755, 01777}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        QTemporaryDir dir;
        const QString target = dir.filePath("chart.png");
        WriteFile(target, "old");
        const QByteArray path = QFile::encodeName(target);
        ASSERT_EQ(::chown(path.constData(), 4321, 8765), 0);
        ASSERT_EQ(::chmod(path.constData(), mode), 0);
        ASSERT_EQ(::link(path.constData(), QFile::encodeName(dir.filePath("hard.png")).constData()),
                  0);
        const RunResult result = RunScript(dir.path(), R"("$R" $H --png chart.png)");
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        struct stat status {};
        ASSERT_EQ(::stat(path.constData(), &status), 0);
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, 8765u);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_TRUE(ReadFile(target).startsWith("\x89PNG"));
        EXPECT_EQ(ReadFile(dir.filePath("hard.png")), "old");
    }
}

// Run as a user of its own (the suite runs as root), who may not give a file to its owner but
// may to a group of its own: the new file is that user's, in the old file's group.
TEST(RenderFiles, AnotherUsersFileKeepsItsGroupWhereItsOwnerCannotBe) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make the files of two other users";
    }
    // The user 4321 replaces a file of the user 5555 in its own folder: the group stays where
    // the user is one of it, and no set-ID bit runs a program as this user or group (the
    // kernel clears them when a user without the privilege writes the file).
    const struct {
        const char* groups;  // the user's supplementary groups
        mode_t oldMode;
        gid_t group;
        mode_t mode;
    } cases[] = {
        {"8765", 0664, 8765, 0664},
        {"8765", 06775, 8765, 00775},
        {"9999", 06775, 4321, 00775},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldMode) + " with groups " + c.groups);
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        const QString target = dir.filePath("chart.png");
        WriteFile(target, "old");
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 5555, 8765), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.oldMode), 0);
        ASSERT_EQ(::chown(folder.constData(), 4321, 4321), 0);
        const QString user =
            QStringLiteral("setpriv --reuid=4321 --regid=4321 --groups=%1 --").arg(c.groups);
        if (RunScript(dir.path(), user + " true").exitCode != 0) {
            GTEST_SKIP() << "setpriv cannot run a command as another user here";
        }
        const RunResult result =
            RunScript(dir.path(), "HOME=\"$PWD\" " + user + " \"$R\" $H --png chart.png");
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
        EXPECT_EQ(status.st_uid, 4321u);
        EXPECT_EQ(status.st_gid, c.group);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
        EXPECT_TRUE(ReadFile(target).startsWith("\x89PNG"));
    }
}

// An access ACL in its extended attribute: the owner, a named user, the owning group, the
// mask and others, each a tag, its permissions and its user or group.
QByteArray AccessAcl() {
    QByteArray acl;
    const auto add = [&](auto value) {
        acl.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    add(std::uint32_t{2});  // the format's version
    for (const auto& [tag, permissions, id] :
         {std::tuple{0x01, 6, 0xFFFFFFFFu}, std::tuple{0x02, 4, 4321u},
          std::tuple{0x04, 4, 0xFFFFFFFFu}, std::tuple{0x10, 4, 0xFFFFFFFFu},
          std::tuple{0x20, 0, 0xFFFFFFFFu}}) {
        add(std::uint16_t(tag));
        add(std::uint16_t(permissions));
        add(std::uint32_t(id));
    }
    return acl;
}

QByteArray Attribute(const QByteArray& path, const char* name) {
    QByteArray value(256, '\0');
    const ssize_t size =
        ::getxattr(path.constData(), name, value.data(), std::size_t(value.size()));
    return size < 0 ? QByteArray() : value.left(size);
}

// As cp -a keeps them: a user attribute and the ACL, where the file system has them.
TEST(RenderFiles, ReplacedFilesKeepTheirExtendedAttributesAndAcl) {
    QTemporaryDir dir;
    const QString target = dir.filePath("chart.png");
    WriteFile(target, "old");
    const QByteArray path = QFile::encodeName(target);
    const QByteArray acl = AccessAcl();
    if (::setxattr(path.constData(), "user.horoskop.note", "kept", 4, 0) != 0 ||
        ::setxattr(path.constData(), "system.posix_acl_access", acl.constData(),
                   std::size_t(acl.size()), 0) != 0) {
        GTEST_SKIP() << "this file system holds no user attributes or ACLs: "
                     << std::strerror(errno);
    }
    const RunResult result = RunScript(dir.path(), R"("$R" $H --png chart.png)");
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(ReadFile(target).startsWith("\x89PNG"));
    EXPECT_EQ(Attribute(path, "user.horoskop.note"), "kept");
    EXPECT_EQ(Attribute(path, "system.posix_acl_access").toHex(), acl.toHex());
    struct stat status {};
    ASSERT_EQ(::stat(path.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(RenderFiles, NewFilesTakeTheUmask) {
    QTemporaryDir dir;
    for (const auto& [umask, mode] : {std::pair{"077", 0600u}, std::pair{"022", 0644u}}) {
        SCOPED_TRACE(umask);
        const RunResult result =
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
