#include "platform/InPlaceWrite.h"

#include "platform/AccessAcl.h"
#include "platform/FileCalls.h"
#include "platform/FileKeeping.h"
#include "platform/PathWalk.h"
#include "platform/PrivateFile.h"
#include "platform/SaveTemporaries.h"

#include <cerrno>
#include <filesystem>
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
// of the file; the rest only opens it to more of them. A copy that can't be the owner's lets the
// owner read it all the same, where the owner could read the file.
std::error_code openAsTheFile(int copy, int file, const struct stat& status) {
    if (fileCalls::own(copy, status.st_uid, status.st_gid) != 0)
        fileCalls::own(copy, static_cast<uid_t>(-1), status.st_gid);
    if (fileCalls::setMode(copy, status.st_mode & 0777) != 0)
        return fileCalls::lastError();
    FileKeeping keeping;
    readKeeping(file, status, keeping);
    std::string acl;
    for (const auto& [attribute, value] : keeping.attributes)
        if (attribute == "system.posix_acl_access")
            acl = value;
    struct stat now {};
    if (::fstat(copy, &now) == 0 && now.st_uid != status.st_uid && (status.st_mode & S_IRUSR))
        acl = aclAlsoReadableBy(acl, status.st_mode, status.st_uid);
    if (!acl.empty())
        fileCalls::setAttribute(copy, "system.posix_acl_access", acl.data(), acl.size());
    return {};
}

} // namespace

InPlaceWrite::~InPlaceWrite() {
    if (!oldBytes_.empty())
        putBack();
}

std::string InPlaceWrite::keptPath() const {
    return (std::filesystem::path(folderName_) / oldBytes_).string();
}

void InPlaceWrite::removeOldBytes() {
    ::unlinkat(folder_.get(), oldBytes_.c_str(), 0);
    forgetOldBytes(file_.get(), folder_.get(), oldBytes_);
    oldBytes_.clear();
}

std::error_code InPlaceWrite::begin(FileHandle file, const WalkedPath& walked) {
    folder_.reset(::fcntl(walked.folder.get(), F_DUPFD_CLOEXEC, 0));
    folderName_ = walked.folderName;
    file_ = std::move(file);
    if (!folder_.valid() || !file_.valid())
        return fileCalls::lastError();
    struct stat status {};
    if (::fstat(file_.get(), &status) != 0)
        return fileCalls::lastError();
    // The old bytes are the file's: private while they are copied, then open to whoever may
    // read the file, so that its owner can take them back after a save cut short.
    PrivateFile old;
    std::error_code failure = old.create(folder_.get(), 0600);
    if (!failure)
        failure = copyAll(file_.get(), old.handle());
    if (!failure)
        failure = openAsTheFile(old.handle(), file_.get(), status);
    if (!failure && fileCalls::sync(old.handle()) != 0)
        failure = fileCalls::lastError();
    const std::string name = newOldBytesName(status.st_ino);
    if (!failure)
        failure = old.nameAs(name);
    if (!failure) {
        failure = old.close();
        // Its name must last a power cut before the file is emptied.
        if (!failure && fileCalls::syncFolder(folder_.get()) != 0)
            failure = fileCalls::lastError();
        if (failure)
            ::unlinkat(folder_.get(), name.c_str(), 0);
    }
    if (failure)
        return failure;
    oldBytes_ = name;
    // A file that takes no record is found beside the name it was saved by alone.
    recordOldBytes(file_.get(), folder_.get(), oldBytes_);
    if (fileCalls::sync(file_.get()) != 0 || fileCalls::truncate(file_.get(), 0) != 0) {
        failure = fileCalls::lastError();
        removeOldBytes();
        return failure;
    }
    handle_.reset(::fcntl(file_.get(), F_DUPFD_CLOEXEC, 0));
    if (!handle_.valid()) {
        failure = fileCalls::lastError();
        putBack();
    }
    return failure;
}

std::error_code InPlaceWrite::finish() {
    std::error_code failure;
    if (fileCalls::sync(handle_.get()) != 0)
        failure = fileCalls::lastError();
    if (fileCalls::close(handle_.release()) != 0 && !failure)
        failure = fileCalls::lastError();
    if (failure)
        return failure;
    // The save is done; old bytes that stay are told, as the user has them beside the file.
    if (::unlinkat(folder_.get(), oldBytes_.c_str(), 0) != 0)
        left_ = {keptPath(), fileCalls::lastError().message()};
    else
        forgetOldBytes(file_.get(), folder_.get(), oldBytes_);
    oldBytes_.clear();
    // Only the old bytes' name goes here: the file itself is on disk already.
    fileCalls::syncFolder(folder_.get());
    return {};
}

std::string InPlaceWrite::putBack() {
    if (oldBytes_.empty())
        return {};
    handle_.reset();
    const FileHandle old(
        ::openat(folder_.get(), oldBytes_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    const bool back = old.valid() && fileCalls::truncate(file_.get(), 0) == 0 &&
                      ::lseek(file_.get(), 0, SEEK_SET) == 0 && !copyAll(old.get(), file_.get()) &&
                      fileCalls::sync(file_.get()) == 0;
    if (!back) {
        const std::string kept = keptPath();
        oldBytes_.clear();
        return "The file's old content is kept in " + kept + ".";
    }
    removeOldBytes();
    return {};
}
