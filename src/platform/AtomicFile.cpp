#include "platform/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string temporaryNameFor(const std::string& path, int attempt) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return path + ".tmp" + std::to_string(stamp % 1000000007) + "-" + std::to_string(counter++) +
           "-" + std::to_string(attempt);
}

} // namespace

std::string writeTargetOf(const std::string& path) {
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error)))
            break;
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.string();
}

TemporaryBeside::~TemporaryBeside() {
    discard();
}

void TemporaryBeside::discard() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
    temporary_.clear();
}

WriteResult TemporaryBeside::create(const std::string& requested) {
    discard();
    target_ = writeTargetOf(requested);
    std::string name;
    for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
        name = temporaryNameFor(target_, attempt);
        file_ = std::fopen(name.c_str(), "w+bx");
        if (!file_ && errno != EEXIST)
            break;
    }
    if (!file_)
        return {WriteStatus::CannotCreate, std::strerror(errno)};
    temporary_ = name;
    // The replacement keeps the mode of the file it replaces, set before any byte is written
    // so that a private file's bytes are never open to others.
    std::error_code error;
    if (const fs::file_status old = fs::status(target_, error); !error && fs::is_regular_file(old))
        fs::permissions(temporary_, old.permissions() & fs::perms::mask, error);
    return {};
}

WriteResult TemporaryBeside::commit() {
    if (!file_)
        return {WriteStatus::CannotWrite, std::strerror(EBADF)};
    const bool closed = std::fclose(file_) == 0;
    const int closeErrno = errno;
    file_ = nullptr;
    if (!closed) {
        discard();
        return {WriteStatus::CannotWrite, std::strerror(closeErrno)};
    }
    std::error_code error;
    fs::rename(temporary_, target_, error);
    if (error) {
        discard();
        return {WriteStatus::CannotWrite, error.message()};
    }
    temporary_.clear();
    return {};
}

WriteResult writeFileWhole(const std::string& path, std::string_view bytes) {
    TemporaryBeside temporary;
    if (WriteResult created = temporary.create(path); !created)
        return created;
    if (std::fwrite(bytes.data(), 1, bytes.size(), temporary.file()) != bytes.size())
        return {WriteStatus::CannotWrite, std::strerror(errno)};
    return temporary.commit();
}

namespace {

// Why a path that is no regular file is not read.
class ReadingCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "reading"; }
    std::string message(int) const override { return "Not a regular file"; }
};

const std::error_category& readingCategory() {
    static const ReadingCategory category;
    return category;
}

std::error_code lastError() {
    return {errno ? errno : EIO, std::generic_category()};
}

} // namespace

std::error_code openRegularFileForReading(const std::string& path, int& descriptor) {
    descriptor = -1;
    // Without O_NONBLOCK, opening a fifo waits for a writer; and a device may wait too.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const std::error_code error = lastError();
        ::close(fd);
        return error;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        if (S_ISDIR(status.st_mode))
            return {EISDIR, std::generic_category()};
        return {1, readingCategory()};
    }
    // A regular file reads the same either way; cleared so later reads are plain ones.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const std::error_code error = lastError();
        ::close(fd);
        return error;
    }
    descriptor = fd;
    return {};
}

bool opensForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::error_code readFileWholeWithReason(const std::string& path, std::string& bytes,
                                        std::size_t limit) {
    int fd = -1;
    if (const std::error_code error = openRegularFileForReading(path, fd))
        return error;
    std::string content;
    char buffer[65536];
    std::error_code failure;
    while (content.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - content.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failure = lastError();
            break;
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (failure)
        return failure;
    bytes = std::move(content);
    return {};
}

bool readFileWhole(const std::string& path, std::string& bytes, std::size_t limit) {
    return !readFileWholeWithReason(path, bytes, limit);
}
