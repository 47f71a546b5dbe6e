#include "platform/FileCalls.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t Kinds = std::size(EveryFileCall);

struct Fault {
    int countdown = 0; // 0: none waiting
    int error = 0;
};

// Atomic so that a save off the GUI thread counts safely; the faults are set by tests alone.
std::array<std::atomic<int>, Kinds> counts{};
std::array<Fault, Kinds> faults{};

std::size_t slot(FileCall call) {
    return static_cast<std::size_t>(call);
}

// Counts the call; true when an injected failure takes its place (errno is then set).
bool injected(FileCall call) {
    ++counts[slot(call)];
    Fault& fault = faults[slot(call)];
    if (fault.countdown == 0 || --fault.countdown > 0)
        return false;
    errno = fault.error;
    return true;
}

} // namespace

namespace fileCalls {

int createNew(const char* path, mode_t mode) {
    if (injected(FileCall::Create))
        return -1;
    return ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

ssize_t write(int file, const void* bytes, std::size_t size) {
    if (injected(FileCall::Write))
        return -1;
    return ::write(file, bytes, size);
}

off_t seek(int file, off_t offset, int whence) {
    if (injected(FileCall::Seek))
        return -1;
    return ::lseek(file, offset, whence);
}

int sync(int file) {
    if (injected(FileCall::Sync))
        return -1;
    return ::fsync(file);
}

int close(int file) {
    if (injected(FileCall::Close)) {
        // As a failing close(2) does, the descriptor is gone all the same.
        const int error = errno;
        ::close(file);
        errno = error;
        return -1;
    }
    return ::close(file);
}

int rename(const char* from, const char* to) {
    if (injected(FileCall::Rename))
        return -1;
    return ::rename(from, to);
}

int syncFolder(const char* folder) {
    if (injected(FileCall::SyncFolder))
        return -1;
    const int handle = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return -1;
    const int synced = ::fsync(handle);
    const int error = errno;
    ::close(handle);
    errno = error;
    return synced;
}

void resetCounts() {
    for (std::atomic<int>& count : counts)
        count = 0;
}

int countOf(FileCall call) {
    return counts[slot(call)];
}

void failNth(FileCall call, int nth, int error) {
    faults[slot(call)] = {nth > 0 ? nth : 0, error};
}

void clearFailures() {
    faults.fill({});
}

} // namespace fileCalls
