// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into horoskop-render by the tests: makes one kind of system call fail with EIO
// for the files of one folder, so that every failure path of the file writer can be taken.
// HOROSKOP_FAULT names the call (open, write, fsync, link, rename, close, fchmod, or fchown,
// which fails with EPERM as for a user who may not give the file away; dirsync is an fsync of
// the folder itself) and HOROSKOP_FAULT_DIR the folder, with symbolic links resolved. An open
// fails only when it would write; close still closes. With HOROSKOP_FAULT_AT=N only the Nth
// such call fails, and the file HOROSKOP_FAULT_HIT, if named, is made when it does.
// HOROSKOP_FAULT=tmpfile makes the folder's file system one that cannot make nameless files
// (EOPNOTSUPP), HOROSKOP_FAULT=noexchange one whose rename takes no flags (EINVAL). Several
// faults are joined by "+", as in tmpfile+fchmod.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Whether HOROSKOP_FAULT names the call, alone or among others joined by "+".
bool FaultIs(const char* call) {
    const char* fault = std::getenv("HOROSKOP_FAULT");
    if (fault == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(call);
    for (const char* name = fault;;) {
        const char* end = std::strchr(name, '+');
        const std::size_t size = end != nullptr ? std::size_t(end - name) : std::strlen(name);
        if (size == length && std::strncmp(name, call, size) == 0) {
            return true;
        }
        if (end == nullptr) {
            return false;
        }
        name = end + 1;
    }
}

// Whether a call that the fault names, for a file of the folder, fails: every one, or only
// the Nth.
bool Injects(const char* call, bool inFolder) {
    if (!inFolder || !FaultIs(call)) {
        return false;
    }
    static std::atomic<int> calls = 0;
    const int number = ++calls;
    const char* at = std::getenv("HOROSKOP_FAULT_AT");
    if (at != nullptr && number != std::atoi(at)) {
        return false;
    }
    if (const char* hit = std::getenv("HOROSKOP_FAULT_HIT")) {
        using Open = int (*)(int, const char*, int, ...);
        using Close = int (*)(int);
        const int fd = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "openat"))(
            AT_FDCWD, hit, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "close"))(fd);
        }
    }
    return true;
}

std::string Folder() {
    const char* folder = std::getenv("HOROSKOP_FAULT_DIR");
    return folder == nullptr ? std::string() : std::string(folder) + '/';
}

std::string PathOfDescriptor(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    return length < 0 ? std::string() : std::string(path, std::size_t(length));
}

// The path as seen from the folder of fd, or from the working folder.
std::string PathAt(int folder, const char* path) {
    if (path[0] == '/') {
        return path;
    }
    if (folder == AT_FDCWD) {
        char cwd[4096];
        return std::string(::getcwd(cwd, sizeof cwd) != nullptr ? cwd : "") + '/' + path;
    }
    return PathOfDescriptor(folder) + '/' + path;
}

bool InFolder(const std::string& path) {
    const std::string folder = Folder();
    return !folder.empty() && (path.compare(0, folder.size(), folder) == 0 || path + '/' == folder);
}

bool DescriptorInFolder(int fd) {
    return InFolder(PathOfDescriptor(fd));
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

int Refused(int error = EIO) {
    errno = error;
    return -1;
}

bool Writes(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) != 0;
}

int OpenAt(int folder, const char* path, int flags, mode_t mode) {
    if (Writes(flags) && Injects("open", FaultIs("open") && InFolder(PathAt(folder, path)))) {
        return Refused();
    }
    if (FaultIs("tmpfile") && (flags & O_TMPFILE) == O_TMPFILE && InFolder(PathAt(folder, path))) {
        return Refused(EOPNOTSUPP);
    }
    using Open = int (*)(int, const char*, int, ...);
    return Next<Open>("openat")(folder, path, flags, mode);
}

mode_t ModeArgument(int flags, va_list arguments) {
    const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return creates ? mode_t(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return OpenAt(AT_FDCWD, path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return OpenAt(folder, path, flags, mode);
}

// On this 64-bit system the 64 variants are the same calls.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int folder, const char* path, int flags, ...) __attribute__((alias("openat")));

int mkostemp(char* pattern, int flags) {
    if (Injects("open", FaultIs("open") && InFolder(PathAt(AT_FDCWD, pattern)))) {
        return Refused();
    }
    using Make = int (*)(char*, int);
    return Next<Make>("mkostemp")(pattern, flags);
}

ssize_t write(int fd, const void* data, size_t size) {
    if (Injects("write", FaultIs("write") && DescriptorInFolder(fd))) {
        return Refused();
    }
    using Write = ssize_t (*)(int, const void*, size_t);
    return Next<Write>("write")(fd, data, size);
}

int fsync(int fd) {
    struct stat status {};
    const bool folder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
    if (Injects(folder ? "dirsync" : "fsync",
                FaultIs(folder ? "dirsync" : "fsync") && DescriptorInFolder(fd))) {
        return Refused();
    }
    using Sync = int (*)(int);
    return Next<Sync>("fsync")(fd);
}

int linkat(int oldFolder, const char* oldPath, int newFolder, const char* newPath, int flags) {
    if (Injects("link", FaultIs("link") && InFolder(PathAt(newFolder, newPath)))) {
        return Refused();
    }
    using Link = int (*)(int, const char*, int, const char*, int);
    return Next<Link>("linkat")(oldFolder, oldPath, newFolder, newPath, flags);
}

int rename(const char* oldPath, const char* newPath) {
    if (Injects("rename", FaultIs("rename") && InFolder(PathAt(AT_FDCWD, newPath)))) {
        return Refused();
    }
    using Rename = int (*)(const char*, const char*);
    return Next<Rename>("rename")(oldPath, newPath);
}

int renameat(int oldFolder, const char* oldPath, int newFolder, const char* newPath) {
    if (Injects("rename", FaultIs("rename") && InFolder(PathAt(newFolder, newPath)))) {
        return Refused();
    }
    using Rename = int (*)(int, const char*, int, const char*);
    return Next<Rename>("renameat")(oldFolder, oldPath, newFolder, newPath);
}

int renameat2(int oldFolder, const char* oldPath, int newFolder, const char* newPath,
              unsigned flags) {
    if (Injects("rename", FaultIs("rename") && InFolder(PathAt(newFolder, newPath)))) {
        return Refused();
    }
    if (flags != 0 && FaultIs("noexchange") && InFolder(PathAt(newFolder, newPath))) {
        return Refused(EINVAL);
    }
    using Rename = int (*)(int, const char*, int, const char*, unsigned);
    return Next<Rename>("renameat2")(oldFolder, oldPath, newFolder, newPath, flags);
}

int close(int fd) {
    const bool fails = Injects("close", FaultIs("close") && DescriptorInFolder(fd));
    using Close = int (*)(int);
    const int result = Next<Close>("close")(fd);
    return fails ? Refused() : result;
}

int fchmod(int fd, mode_t mode) {
    if (Injects("fchmod", FaultIs("fchmod") && DescriptorInFolder(fd))) {
        return Refused();
    }
    using Mode = int (*)(int, mode_t);
    return Next<Mode>("fchmod")(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
    if (Injects("fchown", FaultIs("fchown") && DescriptorInFolder(fd))) {
        return Refused(EPERM);
    }
    using Owner = int (*)(int, uid_t, gid_t);
    return Next<Owner>("fchown")(fd, owner, group);
}

}  // extern "C"
