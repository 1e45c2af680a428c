// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_file.h"

#include "file_name.h"
#include "order.h"
#include "temporary_names.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace render {

namespace {

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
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

// Opens a FIFO or a character device for writing. Without a reader a FIFO either is waited
// for or fails with ENXIO.
int OpenNode(const QByteArray& path, bool fifo, FifoReader reader) {
    const bool nonBlocking = fifo && reader == FifoReader::Required;
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (nonBlocking ? O_NONBLOCK : 0));
    // Once a reader is there, writes wait for it as usual.
    if (fd >= 0 && nonBlocking) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return fd;
}

// Gives the nameless file a name in the folder. 0, or -1 and errno.
int LinkNameless(int fd, int folder, const QByteArray& name) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    // Without /proc, a privileged process can still link the descriptor itself.
    return errno == ENOENT ? ::linkat(fd, "", folder, name.constData(), AT_EMPTY_PATH) : -1;
}

// Gives the new file the extended attributes of the file it replaces, its ACL among them, as
// far as the file system holds them and this process may set them. 0 or the errno.
int CopyAttributes(const QByteArray& from, int to) {
    ssize_t size = ::llistxattr(from.constData(), nullptr, 0);
    if (size <= 0) {
        return size == 0 || errno == ENOTSUP ? 0 : errno;
    }
    QByteArray names(size, '\0');
    size = ::llistxattr(from.constData(), names.data(), std::size_t(names.size()));
    if (size < 0) {
        return errno;
    }
    names.truncate(size);
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty()) {
            continue;
        }
        QByteArray value;
        ssize_t length = ::lgetxattr(from.constData(), name.constData(), nullptr, 0);
        if (length >= 0) {
            value.resize(length);
            length = ::lgetxattr(from.constData(), name.constData(), value.data(),
                                 std::size_t(value.size()));
        }
        if (length < 0) {
            return errno;
        }
        if (::fsetxattr(to, name.constData(), value.constData(), std::size_t(length), 0) == 0) {
            continue;
        }
        // A file system of another kind, or a name space (trusted, security) that only a
        // privileged process may write, as cp -a passes them over.
        const bool userOrAcl = name.startsWith("user.") || name.startsWith("system.posix_acl_");
        if (errno == ENOTSUP || (errno == EPERM && !userOrAcl)) {
            continue;
        }
        return errno;
    }
    return 0;
}

}  // namespace

OutputFile::OutputFile(const QString& path, FifoReader fifo) : path_(path) {
    stream_ = StandardStreamOf(path);
    if (stream_ >= 0) {
        return;
    }
    const QByteArray name = FileNameBytes(path);
    // The destructor does not run for a constructor that throws; the descriptors close as
    // members, and a temporary name made already goes.
    const auto cannot = [&](const QString& why) {
        removeTemporary();
        Fail(QStringLiteral("cannot write \"%1\": %2").arg(Excerpt(path, kPathExcerptLength), why));
    };
    struct stat status {};
    QByteArray target = name;
    if (::stat(name.constData(), &status) != 0) {
        if (errno != ENOENT) {
            cannot(Reason(errno));
        }
        // A link to nothing is not a file to replace, and where it leads is not ours to make.
        if (::lstat(name.constData(), &status) == 0) {
            cannot(QStringLiteral("it is a symbolic link to a file that does not exist"));
        }
        if (name.endsWith('/')) {
            cannot(
                QStringLiteral("there is no such folder, and a name that ends in \"/\" "
                               "names a folder"));
        }
    } else if (IsOwnInput(status)) {
        cannot(QStringLiteral("it is the batch's own input"));
    } else if (S_ISREG(status.st_mode)) {
        char* resolved = ::realpath(name.constData(), nullptr);
        if (resolved == nullptr) {
            cannot(Reason(errno));
        }
        target = resolved;
        std::free(resolved);
        existed_ = true;
    } else if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
        fd_.reset(S_ISSOCK(status.st_mode) ? ConnectSocket(name)
                                           : OpenNode(name, S_ISFIFO(status.st_mode), fifo));
        if (!fd_.valid()) {
            cannot(errno == ENXIO && S_ISFIFO(status.st_mode)
                       ? QStringLiteral("it is a FIFO with no reader")
                       : Reason(errno));
        }
        device_ = status.st_dev;
        inode_ = status.st_ino;
        existed_ = true;
        node_ = true;
        return;
    } else {
        cannot(S_ISDIR(status.st_mode) ? QStringLiteral("it is a folder")
               : S_ISBLK(status.st_mode)
                   ? QStringLiteral("it is a block device; give a file, a new path, a "
                                    "character device, a FIFO, a socket or -")
                   : QStringLiteral("it is no file"));
    }

    // The new file goes into the target's folder, so that the rename stays on one file system.
    const qsizetype slash = target.lastIndexOf('/');
    name_ = target.mid(slash + 1);
    if (name_.isEmpty() || name_ == "." || name_ == "..") {
        cannot(QStringLiteral("it is a folder"));
    }
    const QByteArray folder =
        slash < 0 ? QByteArray(".") : target.left(std::max<qsizetype>(slash, 1));
    folder_.reset(::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder_.valid()) {
        cannot(Reason(errno));
    }
    if (existed_) {
        device_ = status.st_dev;
        inode_ = status.st_ino;
    } else if (struct stat folderStatus{}; ::fstat(folder_.get(), &folderStatus) == 0) {
        device_ = folderStatus.st_dev;
        inode_ = folderStatus.st_ino;
    }
    // A nameless file vanishes with the process, however it ends; it gets a name only while it
    // is put in place.
    fd_.reset(::openat(folder_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!fd_.valid() && (errno == EOPNOTSUPP || errno == EISDIR)) {
        // A file system that cannot make nameless files: a named one, registered from its
        // start.
        const std::lock_guard lock(TemporaryNamesLock());
        temporary_ = MakeTemporaryName(folder_.get(), [&](const QByteArray& temporary) {
            fd_.reset(::openat(folder_.get(), temporary.constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
            return fd_.valid() ? 0 : -1;
        });
    }
    if (!fd_.valid()) {
        cannot(Reason(errno));
    }
    // The replaced file keeps its owner, group, extended attributes (its ACL among them) and
    // permissions, as far as this user may give them; the owner first, as a change of owner
    // clears the set-user-ID bit, and the permissions last, as setting an ACL sets them too. A
    // new file gets 0666 less the umask.
    if (existed_) {
        // The owner and group, else the group alone.
        if (::fchown(fd_.get(), status.st_uid, status.st_gid) != 0 &&
            ::fchown(fd_.get(), uid_t(-1), status.st_gid) != 0) {
            // Neither: the new file is this user's, as an editor's would be.
        }
        if (const int error = CopyAttributes(target, fd_.get()); error != 0) {
            cannot(QStringLiteral("cannot keep the old file's extended attributes: %1")
                       .arg(Reason(error)));
        }
        if (::fchmod(fd_.get(), status.st_mode & 07777) != 0) {
            cannot(QStringLiteral("cannot keep the old file's permissions: %1").arg(Reason(errno)));
        }
    }
}

OutputFile::~OutputFile() {
    fd_.reset();
    removeTemporary();
}

void OutputFile::removeTemporary() {
    if (!temporary_.isEmpty()) {
        const std::lock_guard lock(TemporaryNamesLock());
        ::unlinkat(folder_.get(), temporary_.constData(), 0);
        ForgetTemporaryName(folder_.get(), temporary_);
        temporary_.clear();
    }
}

void OutputFile::failWrite(int error) const {
    fail(Reason(error));
}

void OutputFile::fail(const QString& why) const {
    throw WriteFailure{
        QStringLiteral("cannot write \"%1\": %2").arg(Excerpt(path_, kPathExcerptLength), why),
        kBadInput};
}

void OutputFile::write(const QByteArray& bytes) {
    if (stream_ >= 0) {
        WriteStream(stream_, bytes);
        return;
    }
    // Written when the file is put in place, whole and in turn with the other lines' pictures.
    if (node_) {
        held_ += bytes;
        return;
    }
    if (const int error = WriteAllTo(fd_.get(), bytes); error != 0) {
        failWrite(error);
    }
}

void OutputFile::sync() {
    if (stream_ >= 0 || !folder_.valid()) {
        return;
    }
    // A full disk may show only when the data reach it.
    if (::fsync(fd_.get()) != 0) {
        failWrite(errno);
    }
}

namespace {

// What a name in the folder is: 0 and its status, or the errno (ENOENT: nothing).
int StatusAt(int folder, const QByteArray& name, struct stat& status) {
    return ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

// Makes the folder's names durable, once for each folder, whose outcome `synced` keeps: 0 or
// the errno. A folder this user may write but not read cannot be synced, nor can one on a
// file system without the call; the names stand there as on any other.
int SyncFolder(int folderPath, FoldersSynced& synced) {
    const int folder = ::openat(folderPath, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return errno == EACCES ? 0 : errno;
    }
    struct stat status {};
    int error = 0;
    if (::fstat(folder, &status) != 0) {
        error = errno;
    } else if (const auto done = std::find_if(synced.begin(), synced.end(),
                                              [&](const FolderSynced& one) {
                                                  return one.device == status.st_dev &&
                                                         one.inode == status.st_ino;
                                              });
               done != synced.end()) {
        error = done->error;
    } else {
        if (::fsync(folder) != 0 && errno != EINVAL && errno != ENOTSUP) {
            error = errno;
        }
        synced.push_back({status.st_dev, status.st_ino, error});
    }
    ::close(folder);
    return error;
}

}  // namespace

QString OutputFile::place() {
    // The nameless file gets its temporary name now, so that a process killed meanwhile leaves
    // at most the names of the files being put in place.
    if (temporary_.isEmpty()) {
        temporary_ = MakeTemporaryName(folder_.get(), [&](const QByteArray& name) {
            return LinkNameless(fd_.get(), folder_.get(), name);
        });
        if (temporary_.isEmpty()) {
            return Reason(errno);
        }
    }
    if (::close(fd_.release()) != 0) {
        return Reason(errno);
    }
    // Only a regular file, or nothing, is replaced: a target that became a folder or anything
    // else meanwhile stays in sight. A regular file that came meanwhile, as an earlier line's
    // picture does, is replaced as a rename replaces it.
    const QString notAFile = QStringLiteral("it is no longer a regular file, and is kept");
    bool exchange = existed_;
    for (int attempt = 0; attempt < 4; ++attempt, exchange = !exchange) {
        if (::renameat2(folder_.get(), temporary_.constData(), folder_.get(), name_.constData(),
                        exchange ? RENAME_EXCHANGE : RENAME_NOREPLACE) != 0) {
            if (errno == EINVAL || errno == ENOSYS) {
                break;  // a file system that can neither swap nor refuse to replace
            }
            // The target went, or came, between two calls: the other call then.
            if (errno != (exchange ? ENOENT : EEXIST)) {
                return Reason(errno);
            }
            continue;
        }
        struct stat old {};
        if (exchange && (StatusAt(folder_.get(), temporary_, old) != 0 || !S_ISREG(old.st_mode))) {
            ::renameat2(folder_.get(), temporary_.constData(), folder_.get(), name_.constData(),
                        RENAME_EXCHANGE);
            return notAFile;
        }
        swapped_ = exchange;
        undoable_ = true;
        return {};
    }
    // Without the swap the old file is gone once the new one has its name, and a plain rename
    // replaces whatever it finds; what is there is looked at just before.
    struct stat old {};
    if (const int error = StatusAt(folder_.get(), name_, old);
        error != ENOENT && (error != 0 || !S_ISREG(old.st_mode))) {
        return error != 0 ? Reason(error) : notAFile;
    }
    if (::renameat(folder_.get(), temporary_.constData(), folder_.get(), name_.constData()) != 0) {
        return Reason(errno);
    }
    swapped_ = false;
    undoable_ = false;
    return {};
}

void OutputFile::putBack() {
    if (!undoable_) {
        return;
    }
    // The new file goes back to the temporary name, which the destructor removes.
    if (swapped_) {
        ::renameat2(folder_.get(), temporary_.constData(), folder_.get(), name_.constData(),
                    RENAME_EXCHANGE);
    } else {
        ::renameat(folder_.get(), name_.constData(), folder_.get(), temporary_.constData());
    }
}

void OutputFile::replaceAll(std::initializer_list<OutputFile*> outputs, FolderSync sync) {
    // Devices, FIFOs and sockets first, before any file is replaced, and outside the lock, as
    // their readers may take their time.
    for (OutputFile* output : outputs) {
        if (output != nullptr && output->node_) {
            const QByteArray held = std::exchange(output->held_, QByteArray());
            if (const int error = WriteAllTo(output->fd_.get(), held); error != 0) {
                output->failWrite(error);
            }
        }
    }
    {
        const std::lock_guard lock(TemporaryNamesLock());
        std::vector<OutputFile*> placed;
        for (OutputFile* output : outputs) {
            if (output == nullptr || !output->folder_.valid()) {
                continue;
            }
            if (const QString failure = output->place(); !failure.isEmpty()) {
                for (auto back = placed.rbegin(); back != placed.rend(); ++back) {
                    (*back)->putBack();
                    (*back)->placed_ = false;
                }
                output->fail(failure);
            }
            output->placed_ = true;
            placed.push_back(output);
        }
    }
    if (sync == FolderSync::Later) {
        return;
    }
    FoldersSynced synced;
    try {
        syncFolders(outputs, synced);
    } catch (...) {
        putBackAll(outputs);
        throw;
    }
    settleAll(outputs);
}

void OutputFile::syncFolders(std::initializer_list<OutputFile*> outputs, FoldersSynced& synced) {
    // The new names are durable only once their folders are: after a crash the old file would
    // be back, or none.
    for (const OutputFile* output : outputs) {
        if (output != nullptr && output->placed_) {
            if (const int error = SyncFolder(output->folder_.get(), synced); error != 0) {
                output->failWrite(error);
            }
        }
    }
}

void OutputFile::putBackAll(std::initializer_list<OutputFile*> outputs) {
    const std::lock_guard lock(TemporaryNamesLock());
    for (auto back = std::rbegin(outputs); back != std::rend(outputs); ++back) {
        if (*back != nullptr && (*back)->placed_) {
            (*back)->putBack();
            (*back)->placed_ = false;
        }
    }
}

void OutputFile::settleAll(std::initializer_list<OutputFile*> outputs) {
    const std::lock_guard lock(TemporaryNamesLock());
    for (OutputFile* output : outputs) {
        if (output == nullptr || !output->placed_) {
            continue;
        }
        // The temporary name holds the old file now, or nothing.
        if (output->swapped_) {
            ::unlinkat(output->folder_.get(), output->temporary_.constData(), 0);
        }
        ForgetTemporaryName(output->folder_.get(), output->temporary_);
        output->temporary_.clear();
        output->placed_ = false;
    }
}

bool OutputFile::sameTarget(const OutputFile& other) const {
    if (stream_ >= 0 || other.stream_ >= 0) {
        return stream_ == other.stream_;
    }
    return existed_ == other.existed_ && device_ == other.device_ && inode_ == other.inode_ &&
           (existed_ || name_ == other.name_);
}

}  // namespace render
