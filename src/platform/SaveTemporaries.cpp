#include "platform/SaveTemporaries.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Prefix = ".tarvik-";

// A save writes its temporary without a pause, so one left alone this long is no one's...
constexpr std::time_t QuietSeconds = 60;
// ...and where a program of that number runs, it has run this long without the file's lock.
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
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (const pid_t program = programOf(name))
            removeIfLeft(it->path(), program);
    }
}
