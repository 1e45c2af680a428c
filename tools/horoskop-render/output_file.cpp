// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_file.h"

#include "order.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace render {

namespace {

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes everything, going on after interruptions and partial writes; 0 or the errno.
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

int ConnectSocket(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(path.size()) >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

void WriteStandardOutput(const QByteArray& bytes) {
    if (const int error = WriteAllTo(STDOUT_FILENO, bytes); error != 0) {
        throw WriteFailure{QStringLiteral("cannot write to standard output: %1").arg(Reason(error)),
                           1};
    }
}

OutputFile::OutputFile(const QString& path) : path_(path) {
    if (path == QLatin1String("-")) {
        standardOutput_ = true;
        return;
    }
    const QByteArray name = QFile::encodeName(path);
    const auto cannot = [&](const QString& why) {
        Fail(QStringLiteral("cannot write \"%1\": %2").arg(path, why));
    };
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        if (errno != ENOENT) {
            cannot(Reason(errno));
        }
        // A link to nothing is not a file to replace, and where it leads is not ours to make.
        if (::lstat(name.constData(), &status) == 0) {
            cannot(QStringLiteral("it is a symbolic link to a file that does not exist"));
        }
        target_ = name;
    } else if (S_ISREG(status.st_mode)) {
        char* resolved = ::realpath(name.constData(), nullptr);
        if (resolved == nullptr) {
            cannot(Reason(errno));
        }
        target_ = resolved;
        std::free(resolved);
    } else if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) {
        fd_ = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            cannot(Reason(errno));
        }
        return;
    } else if (S_ISSOCK(status.st_mode)) {
        fd_ = ConnectSocket(name);
        if (fd_ < 0) {
            cannot(Reason(errno));
        }
        return;
    } else {
        cannot(S_ISDIR(status.st_mode) ? QStringLiteral("it is a folder")
               : S_ISBLK(status.st_mode)
                   ? QStringLiteral("it is a block device; give a file, a new path, a "
                                    "character device, a FIFO, a socket or -")
                   : QStringLiteral("it is no file"));
    }

    // A new file next to the target, so that the rename stays on one file system.
    const QFileInfo info(QFile::decodeName(target_));
    temporary_ = QFile::encodeName(
        QDir(info.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        temporary_.clear();
        cannot(Reason(errno));
    }
    // The replaced file keeps its permissions; a new one gets the usual ones.
    struct stat old {};
    mode_t mode = 0666;
    if (::stat(target_.constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd_, mode);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!temporary_.isEmpty()) {
        ::unlink(temporary_.constData());
    }
}

void OutputFile::failWrite(int error) {
    throw WriteFailure{QStringLiteral("cannot write \"%1\": %2").arg(path_, Reason(error)), 2};
}

void OutputFile::writeAll(const QByteArray& bytes) {
    if (standardOutput_) {
        WriteStandardOutput(bytes);
        return;
    }
    if (const int error = WriteAllTo(fd_, bytes); error != 0) {
        failWrite(error);
    }
    if (temporary_.isEmpty()) {
        return;
    }
    // A full disk may show only when the data reach it.
    if (::fsync(fd_) != 0) {
        failWrite(errno);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        failWrite(errno);
    }
    if (::rename(temporary_.constData(), target_.constData()) != 0) {
        failWrite(errno);
    }
    temporary_.clear();
}

bool SameTarget(const QString& first, const QString& second) {
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(first).constData(), &a) == 0 &&
        ::stat(QFile::encodeName(second).constData(), &b) == 0) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }
    return QDir::cleanPath(QFileInfo(first).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(second).absoluteFilePath());
}

}  // namespace render
