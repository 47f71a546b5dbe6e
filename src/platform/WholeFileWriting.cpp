#include "platform/WholeFileWriting.h"

#include "platform/FileCalls.h"
#include "platform/SaveTemporaries.h"
#include "platform/WholeFileReading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string folderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// A replacement keeps the mode of the file it replaces, and a new copy takes its source's,
// set before any byte is written so that a private file's bytes are never open to others.
void keepModeOf(const std::string& target, const std::string& modeSource, int handle) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(handle, old.st_mode & 07777);
    else if (!modeSource.empty() && ::stat(modeSource.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        // A new copy belongs to whoever makes it: it takes no set-id bits.
        ::fchmod(handle, old.st_mode & 0777);
}

// The folder takes the new file and the rename.
std::error_code folderRefusalOf(const std::string& target) {
    if (::faccessat(AT_FDCWD, folderOf(target).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return fileCalls::lastError();
    return {};
}

// The file is written where a whole write puts it, so a save asks what an open for writing
// would: of the file, and of the folder that takes the temporary and the rename.
std::error_code refusalOf(const std::string& target) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode))
            return std::make_error_code(std::errc::too_many_symbolic_link_levels);
        if (S_ISDIR(status.st_mode))
            return std::make_error_code(std::errc::is_a_directory);
        // A fifo, device or socket would be replaced by a plain file.
        if (!S_ISREG(status.st_mode))
            return notARegularFile();
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return fileCalls::lastError();
    } else if (errno != ENOENT) {
        return fileCalls::lastError();
    }
    return folderRefusalOf(target);
}

WriteResult refused(const std::error_code& refusal) {
    return {WriteStatus::CannotCreate, refusal.message(), {}};
}

// After the rename the save is done: the folder's sync only makes it durable.
WriteResult syncedInto(const std::string& folder) {
    savedInto(folder);
    WriteResult done;
    if (fileCalls::syncFolder(folder.c_str()) != 0) {
        const int failure = errno;
        // Some file systems take no sync of a folder: there is nothing more to be done there.
        if (failure != EINVAL && failure != ENOTSUP)
            done.notYetSafe = std::strerror(failure);
    }
    return done;
}

using Stream = TemporaryBeside::Stream;

int keep(Stream& stream) {
    const int error = errno ? errno : EIO;
    if (!stream.error)
        stream.error = error;
    errno = error;
    return -1;
}

// Every byte, or false with errno set.
bool writeAll(int handle, const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = fileCalls::write(handle, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            if (wrote == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// stdio takes a short count from here as an error, so everything is written or it fails with
// 0 (a negative count would break the stream).
ssize_t writeStream(void* cookie, const char* bytes, std::size_t size) {
    auto& stream = *static_cast<Stream*>(cookie);
    if (!writeAll(stream.handle, bytes, size)) {
        keep(stream);
        return 0;
    }
    return static_cast<ssize_t>(size);
}

ssize_t readStream(void* cookie, char* bytes, std::size_t size) {
    auto& stream = *static_cast<Stream*>(cookie);
    for (;;) {
        const ssize_t got = ::read(stream.handle, bytes, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

int seekStream(void* cookie, off64_t* position, int whence) {
    auto& stream = *static_cast<Stream*>(cookie);
    const off_t reached = fileCalls::seek(stream.handle, *position, whence);
    if (reached < 0)
        return keep(stream);
    *position = reached;
    return 0;
}

int closeStream(void* cookie) {
    auto& stream = *static_cast<Stream*>(cookie);
    const int handle = stream.handle;
    stream.handle = -1;
    return fileCalls::close(handle) == 0 ? 0 : keep(stream);
}

constexpr cookie_io_functions_t StreamCalls{readStream, writeStream, seekStream, closeStream};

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

std::string notYetSafeMessage(const std::string& path, const std::string& reason) {
    return "Saved " + path + ", but the file may not yet be safe on disk: " + reason;
}

std::error_code saveRefusal(const std::string& path) {
    return refusalOf(writeTargetOf(path));
}

std::error_code folderRefusal(const std::string& path) {
    return folderRefusalOf(writeTargetOf(path));
}

TemporaryBeside::~TemporaryBeside() {
    discard();
}

void TemporaryBeside::discard() {
    if (file_)
        std::fclose(file_);
    else if (stream_.handle >= 0)
        ::close(stream_.handle);
    file_ = nullptr;
    stream_ = {};
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
    }
    temporary_.clear();
}

WriteResult TemporaryBeside::create(const std::string& requested, const std::string& modeSource) {
    discard();
    target_ = writeTargetOf(requested);
    if (const std::error_code refusal = refusalOf(target_))
        return refused(refusal);
    const std::string folder = folderOf(target_);
    removeLeftTemporaries(folder);
    std::string name;
    int handle = -1;
    for (int attempt = 0; attempt < 16 && handle < 0; ++attempt) {
        name = newTemporaryName(folder, attempt);
        handle = fileCalls::createNew(name.c_str(), 0666);
        if (handle < 0 && errno != EEXIST)
            break;
    }
    if (handle < 0)
        return {WriteStatus::CannotCreate, std::strerror(errno), {}};
    holdTemporary(handle);
    temporary_ = name;
    stream_.handle = handle;
    keepModeOf(target_, modeSource, handle);
    file_ = ::fopencookie(&stream_, "w+", StreamCalls);
    if (!file_) {
        const int failure = errno;
        discard();
        return {WriteStatus::CannotCreate, std::strerror(failure), {}};
    }
    return {};
}

WriteResult TemporaryBeside::commit() {
    if (!file_)
        return {WriteStatus::CannotWrite, std::strerror(EBADF), {}};
    // fclose() does not report an earlier error of the stream: flush and look first.
    int failure = 0;
    if (std::fflush(file_) != 0 || std::ferror(file_) || stream_.error)
        failure = stream_.error ? stream_.error : EIO;
    else if (fileCalls::sync(stream_.handle) != 0)
        failure = errno;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!failure && !closed)
        failure = stream_.error ? stream_.error : EIO;
    WriteStatus status = WriteStatus::CannotWrite;
    if (!failure && fileCalls::rename(temporary_.c_str(), target_.c_str()) != 0) {
        failure = errno;
        status = WriteStatus::CannotReplace;
    }
    if (failure) {
        discard();
        return {status, std::strerror(failure), {}};
    }
    temporary_.clear();
    stream_ = {};
    // Without this a power cut can leave the folder naming the old file or none.
    return syncedInto(folderOf(target_));
}

std::string TemporaryBeside::streamFailure() const {
    return stream_.error ? std::strerror(stream_.error) : std::string();
}

WriteResult writeFileWhole(const std::string& path, std::string_view bytes) {
    return writeCopyWhole(path, bytes, {});
}

WriteResult writeCopyWhole(const std::string& path, std::string_view bytes,
                           const std::string& source) {
    TemporaryBeside temporary;
    if (WriteResult created = temporary.create(path, source); !created)
        return created;
    // A short write leaves its error in the stream, which the commit reports.
    std::fwrite(bytes.data(), 1, bytes.size(), temporary.file());
    return temporary.commit();
}
