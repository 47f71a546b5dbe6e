#include "platform/InPlaceWrite.h"

#include "platform/FileCalls.h"
#include "platform/FileKeeping.h"
#include "platform/PrivateFile.h"
#include "platform/SaveTemporaries.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Copies in blocks, so that memory stays small whatever the file's size.
constexpr std::size_t Block = 1 << 16;

// Every byte of `from`, from its start, written to `to` from where it stands.
std::error_code copyAll(int from, int to) {
    std::vector<char> block(Block);
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(from, block.data(), block.size(), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fileCalls::lastError();
        if (got == 0)
            return {};
        if (!fileCalls::writeAll(to, block.data(), static_cast<std::size_t>(got)))
            return fileCalls::lastError();
        at += got;
    }
}

// Gives the copy of the old bytes the file's owner and group, as far as the user saving may,
// its ACL and its mode. The mode alone must be given: without it the copy is closed to readers
// of the file; the rest only opens it to more of them.
std::error_code openAsTheFile(int copy, const std::string& path, const struct stat& file) {
    if (fileCalls::own(copy, file.st_uid, file.st_gid) != 0)
        fileCalls::own(copy, static_cast<uid_t>(-1), file.st_gid);
    if (fileCalls::setMode(copy, file.st_mode & 0777) != 0)
        return fileCalls::lastError();
    FileKeeping keeping;
    readKeeping(path, file, keeping);
    for (const auto& [attribute, value] : keeping.attributes)
        if (attribute == "system.posix_acl_access")
            fileCalls::setAttribute(copy, attribute.c_str(), value.data(), value.size());
    return {};
}

} // namespace

InPlaceWrite::~InPlaceWrite() {
    if (!oldBytes_.empty())
        putBack();
    closeHandle();
}

void InPlaceWrite::closeHandle() {
    if (handle_ >= 0)
        ::close(handle_);
    handle_ = -1;
}

std::error_code InPlaceWrite::begin(const std::string& path, const std::string& folder) {
    path_ = path;
    folder_ = folder;
    handle_ = fileCalls::openExisting(path.c_str());
    if (handle_ < 0)
        return fileCalls::lastError();
    struct stat file {};
    if (::fstat(handle_, &file) != 0) {
        const std::error_code failure = fileCalls::lastError();
        closeHandle();
        return failure;
    }
    // The old bytes are the file's: private while they are copied, then open to whoever may
    // read the file, so that its owner can take them back after a save cut short.
    PrivateFile old;
    std::error_code failure = old.create(folder_, 0600);
    if (!failure)
        failure = copyAll(handle_, old.handle());
    if (!failure)
        failure = openAsTheFile(old.handle(), path, file);
    if (!failure && fileCalls::sync(old.handle()) != 0)
        failure = fileCalls::lastError();
    const std::string name = newOldBytesName(folder_, file.st_ino);
    if (!failure)
        failure = old.nameAs(name);
    if (!failure) {
        failure = old.close();
        // Its name must last a power cut before the file is emptied.
        if (!failure && fileCalls::syncFolder(folder_.c_str()) != 0)
            failure = fileCalls::lastError();
        if (failure)
            ::unlink(name.c_str());
    }
    if (!failure) {
        oldBytes_ = name;
        if (fileCalls::truncate(handle_, 0) != 0) {
            failure = fileCalls::lastError();
            ::unlink(name.c_str());
            oldBytes_.clear();
        }
    }
    if (failure)
        closeHandle();
    return failure;
}

std::error_code InPlaceWrite::finish() {
    std::error_code failure;
    if (fileCalls::sync(handle_) != 0)
        failure = fileCalls::lastError();
    const int handle = handle_;
    handle_ = -1;
    if (fileCalls::close(handle) != 0 && !failure)
        failure = fileCalls::lastError();
    if (failure)
        return failure;
    // The save is done; old bytes that stay are told, as the user has them beside the file.
    if (::unlink(oldBytes_.c_str()) != 0)
        left_ = {oldBytes_, fileCalls::lastError().message()};
    oldBytes_.clear();
    // Only the old bytes' name goes here: the file itself is on disk already.
    fileCalls::syncFolder(folder_.c_str());
    return {};
}

std::string InPlaceWrite::putBack() {
    if (oldBytes_.empty())
        return {};
    if (handle_ < 0)
        handle_ = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    const int old = ::open(oldBytes_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool back = handle_ >= 0 && old >= 0 && ::lseek(handle_, 0, SEEK_SET) == 0 &&
                fileCalls::truncate(handle_, 0) == 0 && !copyAll(old, handle_) &&
                fileCalls::sync(handle_) == 0;
    if (old >= 0)
        ::close(old);
    closeHandle();
    const std::string kept = std::move(oldBytes_);
    oldBytes_.clear();
    if (!back)
        return "The file's old content is kept in " + kept + ".";
    ::unlink(kept.c_str());
    return {};
}
