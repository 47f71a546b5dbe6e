#include "platform/WholeFileReading.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
