// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_file.h"

#include "file_name.h"
#include "order.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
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
#include <thread>
#include <utility>
#include <vector>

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

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The names that new files have beside their targets while they are put in place (or, where
// the file system cannot make nameless files, from their start). Every such name is made and
// removed while the lock is held, so that the end on a signal, which takes the lock for good,
// finds each one that exists.
struct TemporaryNames {
    std::mutex lock;
    std::vector<std::pair<int, QByteArray>> names;  // the folder's descriptor and the name

    void forget(int folder, const QByteArray& name) { std::erase(names, std::pair{folder, name}); }
};

TemporaryNames& Temporaries() {
    // Never destroyed: the signal thread may need it while the program exits.
    static auto* temporaries = new TemporaryNames;
    return *temporaries;
}

// A name of fixed length, whatever the target's: ".horoskop-" and eight random letters.
QByteArray NewTemporaryName() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(".horoskop-");
    for (int i = 0; i < 8; ++i) {
        name += kLetters[arc4random_uniform(sizeof kLetters - 1)];
    }
    return name;
}

// The signals that end the program after its temporary names are removed: those of SIGTERM,
// SIGINT, SIGHUP and SIGPIPE that the program was not started to ignore (as nohup does).
// Set once, before any thread starts.
sigset_t endingSignals;

// Removes every temporary name and ends the process with the signal, as its default action
// does.
[[noreturn]] void EndWithSignal(int signal) {
    TemporaryNames& temporaries = Temporaries();
    temporaries.lock.lock();  // held to the end: no name is made or removed any more
    for (const auto& [folder, name] : temporaries.names) {
        ::unlinkat(folder, name.constData(), 0);
    }
    ::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal);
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
        throw WriteFailure{QStringLiteral("cannot write to %1: %2").arg(stream, Reason(error)),
                           kFailed};
    }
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

// A new file in the folder with a temporary name, for file systems that cannot make a
// nameless one; the name is registered. -1 and errno on failure.
int CreateNamedTemporary(int folder, QByteArray& temporary) {
    TemporaryNames& temporaries = Temporaries();
    const std::lock_guard lock(temporaries.lock);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = NewTemporaryName();
        const int fd = ::openat(folder, name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            temporary = name;
            temporaries.names.emplace_back(folder, name);
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    return -1;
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

void WriteStandardOutput(const QByteArray& bytes) {
    WriteStream(STDOUT_FILENO, bytes);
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

OutputFile::OutputFile(const QString& path, FifoReader fifo) : path_(path) {
    stream_ = StandardStreamOf(path);
    if (stream_ >= 0) {
        return;
    }
    const QByteArray name = FileNameBytes(path);
    // The destructor does not run for a constructor that throws.
    const auto cannot = [&](const QString& why) {
        for (const int fd : {fd_, folder_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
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
    } else if (ownInput.held && status.st_dev == ownInput.device &&
               status.st_ino == ownInput.inode) {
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
        fd_ = S_ISSOCK(status.st_mode) ? ConnectSocket(name)
                                       : OpenNode(name, S_ISFIFO(status.st_mode), fifo);
        if (fd_ < 0) {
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
    folder_ = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        cannot(Reason(errno));
    }
    if (existed_) {
        device_ = status.st_dev;
        inode_ = status.st_ino;
    } else if (struct stat folderStatus{}; ::fstat(folder_, &folderStatus) == 0) {
        device_ = folderStatus.st_dev;
        inode_ = folderStatus.st_ino;
    }
    // A nameless file vanishes with the process, however it ends; it gets a name only while it
    // is put in place.
    fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        fd_ = CreateNamedTemporary(folder_, temporary_);
    }
    if (fd_ < 0) {
        cannot(Reason(errno));
    }
    // The replaced file keeps its owner, group, extended attributes (its ACL among them) and
    // permissions, as far as this user may give them; the owner first, as a change of owner
    // clears the set-user-ID bit, and the permissions last, as setting an ACL sets them too. A
    // new file gets 0666 less the umask.
    if (existed_) {
        // Where neither can be given, the new file is this user's, as an editor's would be.
        const bool kept = ::fchown(fd_, status.st_uid, status.st_gid) == 0 ||
                          ::fchown(fd_, uid_t(-1), status.st_gid) == 0;
        static_cast<void>(kept);
        if (const int error = CopyAttributes(target, fd_); error != 0) {
            cannot(QStringLiteral("cannot keep the old file's extended attributes: %1")
                       .arg(Reason(error)));
        }
        if (::fchmod(fd_, status.st_mode & 07777) != 0) {
            cannot(QStringLiteral("cannot keep the old file's permissions: %1").arg(Reason(errno)));
        }
    }
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!temporary_.isEmpty()) {
        TemporaryNames& temporaries = Temporaries();
        const std::lock_guard lock(temporaries.lock);
        ::unlinkat(folder_, temporary_.constData(), 0);
        temporaries.forget(folder_, temporary_);
    }
    if (folder_ >= 0) {
        ::close(folder_);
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
    if (const int error = WriteAllTo(fd_, bytes); error != 0) {
        failWrite(error);
    }
}

void OutputFile::sync() {
    if (stream_ >= 0 || folder_ < 0) {
        return;
    }
    // A full disk may show only when the data reach it.
    if (::fsync(fd_) != 0) {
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
        for (int attempt = 0;; ++attempt) {
            const QByteArray name = NewTemporaryName();
            if (LinkNameless(fd_, folder_, name) == 0) {
                temporary_ = name;
                Temporaries().names.emplace_back(folder_, name);
                break;
            }
            if (errno != EEXIST || attempt == 100) {
                return Reason(errno);
            }
        }
    }
    if (const int fd = std::exchange(fd_, -1); ::close(fd) != 0) {
        return Reason(errno);
    }
    // Only a regular file, or nothing, is replaced: a target that became a folder or anything
    // else meanwhile stays in sight. A regular file that came meanwhile, as an earlier line's
    // picture does, is replaced as a rename replaces it.
    const QString notAFile = QStringLiteral("it is no longer a regular file, and is kept");
    bool exchange = existed_;
    for (int attempt = 0; attempt < 4; ++attempt, exchange = !exchange) {
        if (::renameat2(folder_, temporary_.constData(), folder_, name_.constData(),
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
        if (exchange && (StatusAt(folder_, temporary_, old) != 0 || !S_ISREG(old.st_mode))) {
            ::renameat2(folder_, temporary_.constData(), folder_, name_.constData(),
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
    if (const int error = StatusAt(folder_, name_, old);
        error != ENOENT && (error != 0 || !S_ISREG(old.st_mode))) {
        return error != 0 ? Reason(error) : notAFile;
    }
    if (::renameat(folder_, temporary_.constData(), folder_, name_.constData()) != 0) {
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
        ::renameat2(folder_, temporary_.constData(), folder_, name_.constData(), RENAME_EXCHANGE);
    } else {
        ::renameat(folder_, name_.constData(), folder_, temporary_.constData());
    }
}

void OutputFile::replaceAll(std::initializer_list<OutputFile*> outputs, FolderSync sync) {
    // Devices, FIFOs and sockets first, before any file is replaced, and outside the lock, as
    // their readers may take their time.
    for (OutputFile* output : outputs) {
        if (output != nullptr && output->node_) {
            const QByteArray held = std::exchange(output->held_, QByteArray());
            if (const int error = WriteAllTo(output->fd_, held); error != 0) {
                output->failWrite(error);
            }
        }
    }
    {
        const std::lock_guard lock(Temporaries().lock);
        std::vector<OutputFile*> placed;
        for (OutputFile* output : outputs) {
            if (output == nullptr || output->folder_ < 0) {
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
            if (const int error = SyncFolder(output->folder_, synced); error != 0) {
                output->failWrite(error);
            }
        }
    }
}

void OutputFile::putBackAll(std::initializer_list<OutputFile*> outputs) {
    const std::lock_guard lock(Temporaries().lock);
    for (auto back = std::rbegin(outputs); back != std::rend(outputs); ++back) {
        if (*back != nullptr && (*back)->placed_) {
            (*back)->putBack();
            (*back)->placed_ = false;
        }
    }
}

void OutputFile::settleAll(std::initializer_list<OutputFile*> outputs) {
    TemporaryNames& temporaries = Temporaries();
    const std::lock_guard lock(temporaries.lock);
    for (OutputFile* output : outputs) {
        if (output == nullptr || !output->placed_) {
            continue;
        }
        // The temporary name holds the old file now, or nothing.
        if (output->swapped_) {
            ::unlinkat(output->folder_, output->temporary_.constData(), 0);
        }
        temporaries.forget(output->folder_, output->temporary_);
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
