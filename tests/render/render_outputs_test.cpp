// SPDX-License-Identifier: GPL-3.0-or-later
// Where horoskop-render's pictures go: files replaced whole or not at all, device nodes,
// FIFOs and sockets written directly, standard output checked.
#include "render_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

using Result = RunResult;

// Only the standard output setting is changed here; everything else in RunSetting keeps its
// default. The program is a parameter because the standard output test runs both HOROSKOP_RENDER
// and HOROSKOP_PROGRAM through it.
Result RunWritingTo(const QString& program, const QStringList& arguments,
                    const QString& standardOutput) {
    RunSetting setting;
    setting.standardOutput = standardOutput;
    return RunProgram(program, arguments, setting);
}

Result Render(const QStringList& arguments, const QString& standardOutput = {}) {
    return RunWritingTo(QStringLiteral(HOROSKOP_RENDER), arguments, standardOutput);
}

// Names no output, so each test appends its own, such as --png with a path. Adding an output
// option here would change what every test asks for.
const QStringList kChart{"--day",  "27", "--month",  "12", "--year",  "1571",
                         "--hour", "15", "--minute", "0",  "--place", "Bonn, D"};

// Uses lstat, so a symbolic link is reported as a link and not as what it points to. A path that
// cannot be examined gives 0, which equals none of the S_IF types and so fails the comparisons
// below.
mode_t TypeOf(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// A file that cannot be opened and an empty file both give an empty array, so a missing picture
// fails the startsWith checks on its contents.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Our own nodes in a folder of our own: never the ones in /dev.
class DeviceNodes : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Making device nodes usually needs privileges, so a failure here skips the test. Once
        // this node exists, failing to make the others counts as an error.
        if (!makeNode("null", S_IFCHR, makedev(1, 3))) {
            GTEST_SKIP() << "mknod is not permitted here: " << std::strerror(errno);
        }
        // A folder on a file system mounted nodev holds nodes that cannot be opened.
        const int fd = ::open(QFile::encodeName(dir.filePath("null")).constData(), O_WRONLY);
        if (fd < 0) {
            GTEST_SKIP() << "device nodes cannot be opened here: " << std::strerror(errno);
        }
        ::close(fd);
        // On Linux this is the device whose writes fail with ENOSPC, which gives a write error
        // without filling a disk.
        ASSERT_TRUE(makeNode("full", S_IFCHR, makedev(1, 7)));
        ASSERT_TRUE(makeNode("block", S_IFBLK, makedev(7, 0)));
    }
    bool makeNode(const char* name, mode_t type, dev_t device) {
        return ::mknod(QFile::encodeName(dir.filePath(name)).constData(), type | 0666, device) == 0;
    }
    // GoogleTest builds a new fixture for each test, so each one gets its own folder and nodes,
    // removed again when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(DeviceNodes, AreWrittenDirectlyAndStayNodes) {
    const QString null = dir.filePath("null");
    const QString full = dir.filePath("full");
    Result result = Render(kChart + QStringList{"--png", null, "--json"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_FALSE(result.out.isEmpty());
    // Writing a temporary file and renaming it over the path would leave a regular file here,
    // S_IFREG instead of S_IFCHR.
    EXPECT_EQ(TypeOf(null), S_IFCHR);

    result = Render(kChart + QStringList{"--svg", full});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("No space left on device")) << result.err.toStdString();
    EXPECT_EQ(TypeOf(full), S_IFCHR);
    // QDir::System is needed for device nodes to be listed at all. The three entries are null,
    // full and block; a temporary file left by either run would make it four.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
}

TEST_F(DeviceNodes, FoldersAndBlockDevicesAreRefused) {
    const QString block = dir.filePath("block");
    Result result = Render(kChart + QStringList{"--png", block});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("block device")) << result.err.toStdString();
    EXPECT_EQ(TypeOf(block), S_IFBLK);

    result = Render(kChart + QStringList{"--svg", dir.path()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("it is a folder")) << result.err.toStdString();
    EXPECT_EQ(TypeOf(dir.path()), S_IFDIR);
}

TEST(RenderOutputs, FifoAndSocketAreWrittenDirectly) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    // Opened without waiting for a writer; the picture fits in the FIFO's buffer.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0) << std::strerror(errno);
    // The reader is already open, so the renderer can open the FIFO for writing without waiting.
    // Nothing is read until Render returns, which is why the picture has to fit in the buffer.
    Result result = Render(kChart + QStringList{"--png", fifo});
    QByteArray fromFifo;
    char buffer[4096];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) {
        fromFifo.append(buffer, n);
    }
    ::close(reader);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(fromFifo.startsWith("\x89PNG")) << fromFifo.size();
    EXPECT_EQ(TypeOf(fifo), S_IFIFO);

    const QString socketPath = dir.filePath("socket");
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed first, because the name is copied below without its terminating null byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Listening starts before the renderer does, so its connection is queued even if the thread
    // has not yet reached accept.
    ASSERT_EQ(::listen(server, 1), 0);
    QByteArray fromSocket;
    // The socket is drained while the renderer runs, since a picture larger than the socket's
    // buffer would otherwise block its writes. The thread fills fromSocket by reference, so the
    // test may read it only after join.
    std::thread acceptor([&] {
        // A renderer that never connects must not hang the test.
        pollfd waiting{server, POLLIN, 0};
        // After 30 seconds without a connection the thread gives up. fromSocket then stays empty
        // and the checks on its contents fail.
        if (::poll(&waiting, 1, 30000) != 1) {
            return;
        }
        const int connection = ::accept(server, nullptr, nullptr);
        char chunk[4096];
        for (ssize_t n; (n = ::read(connection, chunk, sizeof chunk)) > 0;) {
            fromSocket.append(chunk, n);
        }
        ::close(connection);
    });
    result = Render(kChart + QStringList{"--svg", socketPath});
    acceptor.join();
    ::close(server);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(fromSocket.startsWith("<?xml")) << fromSocket.left(40).toStdString();
    // Checking the end as well as the start catches a picture that was cut off; trimmed allows for
    // a final newline.
    EXPECT_TRUE(fromSocket.trimmed().endsWith("</svg>"));
    EXPECT_EQ(TypeOf(socketPath), S_IFSOCK);
}

TEST(RenderOutputs, FilesAreReplacedWholeThroughTheirLinks) {
    QTemporaryDir dir;
    const QString target = dir.filePath("chart.png");
    const QString link = dir.filePath("link.png");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Owner read and write is mode 0600. The replaced file must still have it, which the check of
    // status.st_mode below confirms.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(target, link));
    const Result result = Render(kChart + QStringList{"--png", link});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // A rename onto the link's own path would have replaced the link and left the old target
    // untouched.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(ReadFile(target).startsWith("\x89PNG"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // One file for both pictures would lose one of them, also when named differently.
    const Result same = Render(kChart + QStringList{"--png", target, "--svg", link});
    EXPECT_EQ(same.exitCode, 2);
    EXPECT_TRUE(same.err.contains("cannot both go to")) << same.err.toStdString();
    const QString dangling = dir.filePath("dangling.png");
    ASSERT_TRUE(QFile::link(dir.filePath("nothing.png"), dangling));
    const Result toNothing = Render(kChart + QStringList{"--png", dangling});
    EXPECT_EQ(toNothing.exitCode, 2);
    EXPECT_TRUE(toNothing.err.contains("symbolic link")) << toNothing.err.toStdString();
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    const QString fresh = dir.filePath("new");
    // Neither path exists yet, so the clash between new and ./new has to be found from the names,
    // not by comparing existing files.
    const Result sameNew =
        Render(kChart + QStringList{"--png", fresh, "--svg", dir.filePath("./new")});
    EXPECT_EQ(sameNew.exitCode, 2);
    EXPECT_FALSE(QFile::exists(fresh));
    // chart.png, link.png and dangling.png. QDir::System makes the listing include the broken
    // link.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
}

// A small file system of our own, full after the first few kilobytes.
TEST(RenderOutputs, FullDiskKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    const QString target = dir.filePath("chart.png");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const Result result =
        Render(kChart + QStringList{"--png", target, "--svg", dir.filePath("c.svg")});
    // The contents and the listing are taken before umount, because the files disappear with the
    // file system.
    const QByteArray kept = ReadFile(target);
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ::umount(mountPoint.constData());
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains("No space left on device")) << result.err.toStdString();
    EXPECT_EQ(kept, "old");
    // Neither a partial c.svg nor a temporary file may remain beside the old picture.
    EXPECT_EQ(left, QStringList{"chart.png"});
}

TEST(RenderOutputs, StandardOutputTakesOnePictureAndItsErrorsCount) {
    QTemporaryDir dir;
    const QString file = dir.filePath("chart.png");
    ASSERT_EQ(Render(kChart + QStringList{"--png", file}).exitCode, 0);
    const Result png = Render(kChart + QStringList{"--png", "-"});
    EXPECT_EQ(png.exitCode, 0) << png.err.toStdString();
    // Two separate runs must give identical bytes, so the picture may not depend on when or where
    // it is written.
    EXPECT_EQ(png.out, ReadFile(file));
    const Result svg = Render(kChart + QStringList{"--svg", "-", "--png", file});
    EXPECT_EQ(svg.exitCode, 0) << svg.err.toStdString();
    EXPECT_TRUE(svg.out.startsWith("<?xml"));

    struct Case {
        QString program;
        QStringList arguments;
    };
    const QList<Case> cases{
        {HOROSKOP_RENDER, kChart + QStringList{"--json"}},
        {HOROSKOP_RENDER, kChart + QStringList{"--png", "-"}},
        {HOROSKOP_RENDER, {"--help"}},
        {HOROSKOP_RENDER, {"--version"}},
        {HOROSKOP_PROGRAM, {"--help"}},
        {HOROSKOP_PROGRAM, {"--version"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.program + ' ' + c.arguments.join(' ')).toStdString());
        // /dev/full can be opened but refuses the data, so a program that ignores failed writes or
        // flushes would still report success.
        const Result result = RunWritingTo(c.program, c.arguments, QStringLiteral("/dev/full"));
        // Failing standard output gives 1, while the failures of named paths in the other tests
        // give 2.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains("No space left on device")) << result.err.toStdString();
    }
}

// The window's program answers --help and --version without a display.
TEST(RenderOutputs, ProgramAnswersHelpAndVersion) {
    const Result version = RunProgram(HOROSKOP_PROGRAM, {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Compares the whole output, so any extra line fails. HOROSKOP_VERSION must be a string
    // literal for the pieces to join.
    EXPECT_EQ(version.out, QByteArray("horoskop " HOROSKOP_VERSION "\n"));
    const Result help = RunProgram(HOROSKOP_PROGRAM, {"-platform", "none", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--version"));
}

}  // namespace
