// SPDX-License-Identifier: GPL-3.0-or-later
#include "process_outputs.h"

#include "failure.h"
#include "file_name.h"
#include "temporary_names.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace render {

namespace {

// Which of descriptors 0 to 2 were closed when the program started.
bool closedStreams[3] = {};

// The file the batch reads, which no picture may replace.
struct {
    bool held = false;
    dev_t device = 0;
    ino_t inode = 0;
} ownInput;

// The signals that end the program after its temporary names are removed: those of SIGTERM,
// SIGINT, SIGHUP and SIGPIPE that the program was not started to ignore (as nohup does).
// Set once, before any thread starts.
sigset_t endingSignals;

// Removes every temporary name and ends the process with the signal, as its default action
// does.
[[noreturn]] void EndWithSignal(int signal) {
    RemoveTemporaryNamesForGood();
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);
}

void WatchSignals() {
    int signal = 0;
    while (::sigwait(&endingSignals, &signal) != 0) {
    }
    EndWithSignal(signal);
}

}  // namespace

void PrepareOutputs() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) {
            continue;
        }
        closedStreams[fd] = true;
        // The lowest free number is this one. Writing to "/" opened as a path fails, so that
        // nothing written to a closed stream passes for written.
        const int standIn =
            fd == STDIN_FILENO ? ::open("/dev/null", O_RDONLY) : ::open("/", O_PATH);
        if (standIn >= 0 && standIn != fd) {
            ::dup2(standIn, fd);
            ::close(standIn);
        }
    }
    // A batch holds a few descriptors for each chart in flight.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    // Every thread started later inherits the mask; only the signal thread takes them, and a
    // write to a pipe without reader returns EPIPE where it can be handled.
    sigemptyset(&endingSignals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
        struct sigaction action {};
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
            sigaddset(&endingSignals, signal);
        }
    }
    ::pthread_sigmask(SIG_BLOCK, &endingSignals, nullptr);
    std::thread(WatchSignals).detach();
    // A write beyond the file-size limit (ulimit -f) then fails with EFBIG, reported for its
    // file as any failing write is, instead of killing the process with its names left.
    ::signal(SIGXFSZ, SIG_IGN);
}

int WriteAllTo(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, std::size_t(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        data += written;
        left -= written;
    }
    return 0;
}

void WriteStream(int fd, const QByteArray& bytes) {
    const QString stream =
        fd == STDOUT_FILENO ? QStringLiteral("standard output") : QStringLiteral("standard error");
    if (closedStreams[fd]) {
        throw WriteFailure{QStringLiteral("%1 is closed").arg(stream), kFailed};
    }
    if (const int error = WriteAllTo(fd, bytes); error != 0) {
        // The reader has gone, as with "| head": end as a program killed by the pipe ends.
        if (error == EPIPE && sigismember(&endingSignals, SIGPIPE) == 1) {
            EndWithSignal(SIGPIPE);
        }
        throw WriteFailure{QStringLiteral("cannot write to %1: %2")
                               .arg(stream, QString::fromLocal8Bit(std::strerror(error))),
                           kFailed};
    }
}

void WriteStandardOutput(const QByteArray& bytes) {
    WriteStream(STDOUT_FILENO, bytes);
}

void RequireStandardOutput() {
    if (closedStreams[STDOUT_FILENO]) {
        throw WriteFailure{QStringLiteral("standard output is closed"), kFailed};
    }
}

void HoldAsInput(int fd) {
    struct stat input {};
    if (::fstat(fd, &input) == 0) {
        ownInput = {true, input.st_dev, input.st_ino};
    }
}

bool IsOwnInput(const struct stat& status) {
    return ownInput.held && status.st_dev == ownInput.device && status.st_ino == ownInput.inode;
}

int StandardStreamOf(const QString& path) {
    if (path == QLatin1String("-")) {
        return STDOUT_FILENO;
    }
    // No picture asked for: a batch chart without one would pay a system call for nothing.
    if (path.isEmpty()) {
        return -1;
    }
    struct stat target {};
    if (::stat(FileNameBytes(path).constData(), &target) != 0) {
        return -1;
    }
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream {};
        if (::fstat(fd, &stream) == 0 && stream.st_dev == target.st_dev &&
            stream.st_ino == target.st_ino) {
            return fd;
        }
    }
    return -1;
}

}  // namespace render
