/*
 * Wraps each POSIX call behind a FileCall kind so tests can count, fail and watch them: made()
 * counts the call through injected(), which either lets it run or yields -1 with the injected
 * errno, then runs the watcher with errno kept. Counts are atomic, one per kind; the faults, the
 * watcher and the unnamed-file switch are plain globals set between runs.
 */
#include "platform/FileCalls.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// One slot per kind; the static_assert in nameOf keeps the names in step with this.
constexpr std::size_t Kinds = std::size(EveryFileCall);

struct Fault {
    int countdown = 0; // 0: none waiting
    // The errno the failing call reports.
    int error = 0;
};

// Atomic so that a save off the GUI thread counts safely; the faults and the watcher are set by
// tests alone.
std::array<std::atomic<int>, Kinds> counts{};
std::array<Fault, Kinds> faults{};
std::function<void(FileCall)> watcher;
bool unnamedFilesMissing = false;

std::size_t slot(FileCall call) {
    return static_cast<std::size_t>(call);
}

// Counts the call; true when an injected failure takes its place (errno is then set).
bool injected(FileCall call) {
    // Counted whether or not it fails, so countOf includes injected failures.
    ++counts[slot(call)];
    Fault& fault = faults[slot(call)];
    // A countdown of 3 lets two calls pass and fails the third, then rests at 0, so the fault
    // fires once.
    if (fault.countdown == 0 || --fault.countdown > 0)
        return false;
    errno = fault.error;
    return true;
}

void watched(FileCall kind) {
    if (watcher) {
        // Kept so a watcher that makes calls of its own doesn't change the errno the caller sees.
        const int error = errno;
        watcher(kind);
        errno = error;
    }
}

// The call, unless a failure is injected in its place; the watcher looks after either.
template <class Result, class Call> Result made(FileCall kind, Call call) {
    // An injected failure gives -1 in the call's own result type, as the real call would.
    const Result result = injected(kind) ? Result(-1) : call();
    watched(kind);
    return result;
}

} // namespace

const char* nameOf(FileCall call) {
    constexpr const char* Names[] = {"Create", "Write",      "Seek", "Sync", "Close",
                                     "Rename", "SyncFolder", "Open", "Own",  "Attribute",
                                     "Mode",   "Truncate",   "Link"};
    static_assert(std::size(Names) == Kinds);
    return Names[slot(call)];
}

namespace fileCalls {

int createNew(int folder, const char* name, mode_t mode) {
    return made<int>(FileCall::Create, [&] {
        // O_EXCL fails with EEXIST when the name is taken; O_NOFOLLOW refuses a symbolic link at
        // the name.
        return ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    });
}

int createUnnamed(int folder, mode_t mode) {
    // Returns before made(), so this refusal counts no Create call and reaches no watcher.
    if (unnamedFilesMissing) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return made<int>(FileCall::Create,
                     [&] { return ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode); });
}

int openExisting(const WalkedPath& walked) {
    // O_NONBLOCK keeps the open from waiting on a FIFO; O_NOCTTY keeps a terminal from becoming
    // the controlling one.
    return made<int>(FileCall::Open,
                     [&] { return reopen(walked, O_RDWR | O_NONBLOCK | O_NOCTTY); });
}

int own(int file, uid_t owner, gid_t group) {
    return made<int>(FileCall::Own, [&] { return ::fchown(file, owner, group); });
}

int setAttribute(int file, const char* name, const void* value, std::size_t size) {
    return made<int>(FileCall::Attribute, [&] { return ::fsetxattr(file, name, value, size, 0); });
}

int removeAttribute(int file, const char* name) {
    return made<int>(FileCall::Attribute, [&] { return ::fremovexattr(file, name); });
}

int setMode(int file, mode_t mode) {
    return made<int>(FileCall::Mode, [&] { return ::fchmod(file, mode); });
}

int truncate(int file, off_t size) {
    return made<int>(FileCall::Truncate, [&] { return ::ftruncate(file, size); });
}

ssize_t write(int file, const void* bytes, std::size_t size) {
    return made<ssize_t>(FileCall::Write, [&] { return ::write(file, bytes, size); });
}

bool writeAll(int file, const void* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = write(file, static_cast<const char*>(bytes) + done, size - done);
        // An interrupted write is retried, and its attempt still counts as a Write call.
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // A write that takes nothing would loop forever, so it is reported as an I/O error.
            if (wrote == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

off_t seek(int file, off_t offset, int whence) {
    return made<off_t>(FileCall::Seek, [&] { return ::lseek(file, offset, whence); });
}

int sync(int file) {
    return made<int>(FileCall::Sync, [&] { return ::fsync(file); });
}

int close(int file) {
    int closed = -1;
    if (injected(FileCall::Close)) {
        // As a failing close(2) does, the descriptor is gone all the same.
        const int error = errno;
        ::close(file);
        errno = error;
    } else {
        closed = ::close(file);
    }
    watched(FileCall::Close);
    return closed;
}

int link(int file, int folder, const char* name) {
    return made<int>(FileCall::Link, [&] {
        // Naming a file by its descriptor alone takes a privilege; its entry in /proc does not.
        const std::string self = "/proc/self/fd/" + std::to_string(file);
        // AT_SYMLINK_FOLLOW makes linkat name the file the /proc entry points to, not the entry
        // itself.
        if (::linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0)
            return 0;
        // Only a missing /proc entry falls back to the descriptor form; any other failure stands.
        if (errno != ENOENT)
            return -1;
        return ::linkat(file, "", folder, name, AT_EMPTY_PATH);
    });
}

int rename(int folder, const char* from, const char* to) {
    return made<int>(FileCall::Rename, [&] { return ::renameat(folder, from, folder, to); });
}

int syncFolder(int folder) {
    return made<int>(FileCall::SyncFolder, [&] {
        // A folder opened for looking up names only takes no sync.
        const int handle = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0)
            return -1;
        const int synced = ::fsync(handle);
        // Closing may change errno; the sync's error is the one the caller sees.
        const int error = errno;
        ::close(handle);
        errno = error;
        return synced;
    });
}

void resetCounts() {
    for (std::atomic<int>& count : counts)
        count = 0;
}

int countOf(FileCall call) {
    return counts[slot(call)];
}

void failNth(FileCall call, int nth, int error) {
    // An nth of zero or less clears the fault for that kind.
    faults[slot(call)] = {nth > 0 ? nth : 0, error};
}

void withoutUnnamedFiles() {
    unnamedFilesMissing = true;
}

void clearFailures() {
    // Counts are left as they are; resetCounts clears those.
    faults.fill({});
    unnamedFilesMissing = false;
}

void watch(std::function<void(FileCall)> watching) {
    watcher = std::move(watching);
}

} // namespace fileCalls
