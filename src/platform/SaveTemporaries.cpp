#include "platform/SaveTemporaries.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Prefix = ".tarvik-";

// A save writes its temporary without a pause. One whose program no longer runs here may yet be
// a save's that this machine can't see (on a folder shared with another), but not once it has
// been left alone this long...
constexpr std::time_t QuietSeconds = 60;
// ...and one whose program's number runs, unlocked and left alone this long, is an ended
// program's whose number another program has taken since.
constexpr std::time_t ReusedNumberSeconds = 60 * 60;

// The number of the program that named a temporary of ours; 0 for any other name.
pid_t programOf(std::string_view name) {
    if (!name.starts_with(Prefix))
        return 0;
    name.remove_prefix(Prefix.size());
    long long program = 0;
    int groups = 0;
    std::size_t digits = 0;
    for (const char c : name) {
        if (c == '-') {
            if (digits == 0)
                return 0;
            ++groups;
            digits = 0;
            continue;
        }
        if (c < '0' || c > '9' || ++digits > 10)
            return 0;
        if (groups == 0)
            program = program * 10 + (c - '0');
    }
    if (groups != 2 || digits == 0 || program <= 0 || program > INT_MAX)
        return 0;
    return static_cast<pid_t>(program);
}

bool runs(pid_t program) {
    return ::kill(program, 0) == 0 || errno == EPERM;
}

void removeIfLeft(const fs::path& path, pid_t program) {
    const int handle = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return;
    struct stat status {};
    // A save holds its lock until the temporary is closed; where locks can't be taken nothing
    // tells a running save from a left one, so nothing is removed.
    if (::fstat(handle, &status) == 0 && S_ISREG(status.st_mode) &&
        ::flock(handle, LOCK_EX | LOCK_NB) == 0) {
        const std::time_t quiet = std::time(nullptr) - status.st_mtime;
        struct stat named {};
        if (quiet > (runs(program) ? ReusedNumberSeconds : QuietSeconds) &&
            ::lstat(path.c_str(), &named) == 0 && named.st_ino == status.st_ino &&
            named.st_dev == status.st_dev)
            ::unlink(path.c_str());
    }
    ::close(handle);
}

// A folder as this program last saw it: after its scan, and after each of its own saves there.
struct SeenFolder {
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    std::chrono::steady_clock::time_point scanned;
};

bool sameFolder(const SeenFolder& seen, const struct stat& now) {
    return seen.device == now.st_dev && seen.inode == now.st_ino &&
           seen.changed.tv_sec == now.st_mtim.tv_sec && seen.changed.tv_nsec == now.st_mtim.tv_nsec;
}

std::mutex seenLock;
std::map<std::string, SeenFolder> seenFolders;

void scan(const std::string& folder) {
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries))
        if (const pid_t program = programOf(entry->d_name))
            removeIfLeft(fs::path(folder) / entry->d_name, program);
    ::closedir(entries);
}

} // namespace

std::string newTemporaryName(const std::string& folder, int attempt) {
    static std::atomic<unsigned> counter{0};
    return (fs::path(folder) / (std::string(Prefix) + std::to_string(::getpid()) + "-" +
                                std::to_string(counter++) + "-" + std::to_string(attempt)))
        .string();
}

void holdTemporary(int handle) {
    // Without locks a later save still keeps it while it changes.
    ::flock(handle, LOCK_EX | LOCK_NB);
}

void removeLeftTemporaries(const std::string& folder) {
    struct stat now {};
    if (::stat(folder.c_str(), &now) != 0)
        return;
    const auto time = std::chrono::steady_clock::now();
    {
        // A batch saves hundreds of files into one folder in a row: a folder that no one but
        // this program changed since it looked is not read again until a leftover it kept for
        // being too fresh could have become old enough.
        const std::lock_guard<std::mutex> hold(seenLock);
        const auto seen = seenFolders.find(folder);
        if (seen != seenFolders.end() && sameFolder(seen->second, now) &&
            time - seen->second.scanned < std::chrono::seconds(QuietSeconds))
            return;
    }
    scan(folder);
    if (::stat(folder.c_str(), &now) != 0)
        return;
    const std::lock_guard<std::mutex> hold(seenLock);
    seenFolders[folder] = {now.st_dev, now.st_ino, now.st_mtim, time};
}

void savedInto(const std::string& folder) {
    struct stat now {};
    if (::stat(folder.c_str(), &now) != 0)
        return;
    const std::lock_guard<std::mutex> hold(seenLock);
    if (const auto seen = seenFolders.find(folder); seen != seenFolders.end())
        seen->second = {now.st_dev, now.st_ino, now.st_mtim, seen->second.scanned};
}
