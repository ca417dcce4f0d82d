// A preloaded layer over the file calls that make data durable or replace it: write, sync,
// rename and unlink. Every call on a path under VELKOR_CRASH_ROOT is a crash point, numbered from
// 1 (a run of writes to one file counts once, at its first write, so a database page flush is one
// point rather than hundreds). At point VELKOR_CRASH_AT the process either ends at once, before
// the call runs, as a kill -9 or a power cut would end it (VELKOR_CRASH_MODE=kill, the default),
// or the call fails as on a full disk or a failing device (VELKOR_CRASH_MODE=fail) and the
// program goes on. At exit the number of points seen is written to VELKOR_CRASH_COUNT_FILE, and
// their kinds in order, one a line ("write", "sync" of a file, "dirsync", "rename", "unlink"), to
// VELKOR_CRASH_TRACE_FILE when it is set.
// Test-only: never linked into the program.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static const char* root_;
static size_t rootLength_;
static long crashAt_;
static int failMode_;
static long points_;
static int lastWriteFd_ = -1;
static int configured_;
static char trace_[8192];
static size_t traceLength_;

// Replaces the file named by the variable `name`, when it is set, with the bytes.
static void WriteReport(const char* name, const char* bytes, size_t length) {
    const char* file = getenv(name);
    const int fd = file ? open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
    if (fd >= 0) {
        ssize_t ignored = write(fd, bytes, length);
        (void)ignored;
        close(fd);
    }
}

static void WriteCount(void) {
    char text[32];
    const int length = snprintf(text, sizeof text, "%ld\n", points_);
    WriteReport("VELKOR_CRASH_COUNT_FILE", text, (size_t)length);
    WriteReport("VELKOR_CRASH_TRACE_FILE", trace_, traceLength_);
}

static void Trace(const char* kind) {
    const size_t length = strlen(kind);
    if (traceLength_ + length + 1 < sizeof trace_) {
        memcpy(trace_ + traceLength_, kind, length);
        traceLength_ += length;
        trace_[traceLength_++] = '\n';
    }
}

static void Configure(void) {
    if (configured_) {
        return;
    }
    configured_ = 1;
    root_ = getenv("VELKOR_CRASH_ROOT");
    rootLength_ = root_ ? strlen(root_) : 0;
    const char* at = getenv("VELKOR_CRASH_AT");
    crashAt_ = at ? atol(at) : 0;
    const char* mode = getenv("VELKOR_CRASH_MODE");
    failMode_ = mode != NULL && strcmp(mode, "fail") == 0;
    atexit(WriteCount);
}

static int UnderRoot(const char* path) {
    if (path == NULL || rootLength_ == 0) {
        return 0;
    }
    char resolved[PATH_MAX];
    const char* full = path;
    if (path[0] != '/') {
        if (getcwd(resolved, sizeof resolved) == NULL) {
            return 0;
        }
        strncat(resolved, "/", sizeof resolved - strlen(resolved) - 1);
        strncat(resolved, path, sizeof resolved - strlen(resolved) - 1);
        full = resolved;
    }
    // The log folder is the program's own diary, not stored data.
    return strncmp(full, root_, rootLength_) == 0 && strstr(full + rootLength_, "/logs/") == NULL;
}

static int FdUnderRoot(int fd) {
    char link[64];
    char target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) {
        return 0;
    }
    target[length] = '\0';
    return UnderRoot(target);
}

// 0: go on with the call; 1: fail it with `error`. Ends the process in kill mode.
static int Point(int counted, const char* kind) {
    if (!counted) {
        return 0;
    }
    ++points_;
    Trace(kind);
    if (crashAt_ > 0 && points_ == crashAt_) {
        if (!failMode_) {
            WriteCount();
            _exit(86);
        }
        return 1;
    }
    return 0;
}

static int WritePoint(int fd) {
    Configure();
    if (!FdUnderRoot(fd)) {
        return 0;
    }
    const int counted = fd != lastWriteFd_;
    lastWriteFd_ = fd;
    return Point(counted, "write");
}

static int OtherPoint(int under, const char* kind) {
    Configure();
    lastWriteFd_ = -1;
    return under ? Point(1, kind) : 0;
}

static const char* SyncKind(int fd) {
    struct stat status;
    return fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) ? "dirsync" : "sync";
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* buffer, size_t count) {
    if (WritePoint(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return NEXT(write)(fd, buffer, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
    if (WritePoint(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return NEXT(pwrite)(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
    if (WritePoint(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return NEXT(pwrite64)(fd, buffer, count, offset);
}

ssize_t writev(int fd, const struct iovec* vector, int count) {
    if (WritePoint(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return NEXT(writev)(fd, vector, count);
}

int fsync(int fd) {
    Configure();
    if (OtherPoint(FdUnderRoot(fd), SyncKind(fd))) {
        errno = EIO;
        return -1;
    }
    return NEXT(fsync)(fd);
}

int fdatasync(int fd) {
    Configure();
    if (OtherPoint(FdUnderRoot(fd), SyncKind(fd))) {
        errno = EIO;
        return -1;
    }
    return NEXT(fdatasync)(fd);
}

int rename(const char* from, const char* to) {
    Configure();
    if (OtherPoint(UnderRoot(from) || UnderRoot(to), "rename")) {
        errno = EIO;
        return -1;
    }
    return NEXT(rename)(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    Configure();
    if (OtherPoint(UnderRoot(from) || UnderRoot(to), "rename")) {
        errno = EIO;
        return -1;
    }
    return NEXT(renameat)(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    Configure();
    if (OtherPoint(UnderRoot(from) || UnderRoot(to), "rename")) {
        errno = EIO;
        return -1;
    }
    return NEXT(renameat2)(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
    Configure();
    if (OtherPoint(UnderRoot(path), "unlink")) {
        errno = EIO;
        return -1;
    }
    return NEXT(unlink)(path);
}

int unlinkat(int dir, const char* path, int flags) {
    Configure();
    if (OtherPoint(UnderRoot(path), "unlink")) {
        errno = EIO;
        return -1;
    }
    return NEXT(unlinkat)(dir, path, flags);
}

int rmdir(const char* path) {
    Configure();
    if (OtherPoint(UnderRoot(path), "unlink")) {
        errno = EIO;
        return -1;
    }
    return NEXT(rmdir)(path);
}
