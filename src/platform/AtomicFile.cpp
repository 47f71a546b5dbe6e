#include "platform/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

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

std::error_code readFileWholeWithReason(const std::string& path, std::string& bytes,
                                        std::size_t limit) {
    // Plain stdio: a folder opens here and then fails to read, which an input stream would
    // throw for; a motion also reads a thousand small pose files at a time through this.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {errno, std::generic_category()};
    std::string content;
    char buffer[65536];
    bool failed = false;
    int readErrno = 0;
    while (content.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - content.size());
        const std::size_t got = std::fread(buffer, 1, want, file);
        content.append(buffer, got);
        if (got < want) {
            failed = std::ferror(file) != 0;
            readErrno = errno;
            break;
        }
    }
    std::fclose(file);
    if (failed)
        return {readErrno ? readErrno : EIO, std::generic_category()};
    bytes = std::move(content);
    return {};
}

bool readFileWhole(const std::string& path, std::string& bytes, std::size_t limit) {
    return !readFileWholeWithReason(path, bytes, limit);
}
