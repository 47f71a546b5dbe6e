#include "platform/WholeFileWriting.h"

#include "platform/FileCalls.h"
#include "platform/FileKeeping.h"
#include "platform/InPlaceWrite.h"
#include "platform/PrivateFile.h"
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

// The folder takes the new file and the rename, or the old bytes of a file written in place.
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
        // A fifo, device or socket would be replaced by a plain file.
        if (const std::error_code refusal = typeRefusal(status.st_mode))
            return refusal;
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return fileCalls::lastError();
    } else if (errno != ENOENT) {
        return fileCalls::lastError();
    }
    return folderRefusalOf(target);
}

WriteResult failed(WriteStatus status, const std::error_code& error) {
    return {status, error.message(), {}};
}

// Where the user saving could not put a new file in the old one's place: it would split the
// file from its other names, or a sticky folder lets only the file's or the folder's owner
// (and root) replace it.
bool writtenInPlace(const struct stat& old, const std::string& folder) {
    if (old.st_nlink > 1)
        return true;
    struct stat place {};
    const uid_t self = ::geteuid();
    return ::stat(folder.c_str(), &place) == 0 && (place.st_mode & S_ISVTX) && self != 0 &&
           old.st_uid != self && place.st_uid != self;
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

// stdio takes a short count from here as an error, so everything is written or it fails with
// 0 (a negative count would break the stream).
ssize_t writeStream(void* cookie, const char* bytes, std::size_t size) {
    auto& stream = *static_cast<Stream*>(cookie);
    if (!fileCalls::writeAll(stream.handle, bytes, size)) {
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

// The file outlives its stream: it is synced, named and closed by the commit.
int closeStream(void*) {
    return 0;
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

// How the new bytes reach the target.
enum class Way {
    NewFile,
    Replacement,
    InPlace,
};

struct TemporaryBeside::Work {
    Way way = Way::NewFile;
    std::string folder;
    PrivateFile file;      // a new file or a replacement
    FileKeeping keeping;   // what a replacement keeps of the old file
    mode_t copiedMode = 0; // a new copy's, taken from its source
    InPlaceWrite inPlace;

    int handle() const { return way == Way::InPlace ? inPlace.handle() : file.handle(); }
};

TemporaryBeside::TemporaryBeside() = default;

TemporaryBeside::~TemporaryBeside() {
    discard();
}

void TemporaryBeside::discard() {
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    stream_ = {};
    // A new file is removed; a file written in place gets its old bytes back.
    work_.reset();
}

WriteResult TemporaryBeside::create(const std::string& requested, const std::string& modeSource) {
    discard();
    target_ = writeTargetOf(requested);
    if (const std::error_code refusal = refusalOf(target_))
        return failed(WriteStatus::CannotCreate, refusal);
    auto work = std::make_unique<Work>();
    work->folder = folderOf(target_);
    removeLeftTemporaries(work->folder);
    struct stat old {};
    std::error_code failure;
    if (::lstat(target_.c_str(), &old) != 0) {
        // A new file belongs to whoever makes it; a copy takes its source's mode, but no set-id
        // bits, and is made no more open than that.
        mode_t mode = 0666;
        struct stat source {};
        if (!modeSource.empty() && ::stat(modeSource.c_str(), &source) == 0 &&
            S_ISREG(source.st_mode))
            mode = work->copiedMode = source.st_mode & 0777;
        failure = work->file.create(work->folder, mode);
    } else if (writtenInPlace(old, work->folder) || !readKeeping(target_, old, work->keeping)) {
        work->way = Way::InPlace;
    } else {
        // Private until it has the old file's owner and attributes, and its mode once written.
        work->way = Way::Replacement;
        failure = work->file.create(work->folder, 0600);
        if (!failure) {
            const TakeResult taken = takeOwnerAndAttributes(work->file.handle(), work->keeping);
            if (taken.outcome == Taking::CannotTake) {
                work->file.drop();
                work->way = Way::InPlace;
            } else if (taken.outcome == Taking::Failed) {
                failure = taken.error;
            }
        }
    }
    if (!failure && work->way == Way::InPlace)
        failure = work->inPlace.begin(target_, work->folder);
    if (failure)
        return failed(WriteStatus::CannotCreate, failure);
    work_ = std::move(work);
    stream_.handle = work_->handle();
    file_ = ::fopencookie(&stream_, "w+", StreamCalls);
    if (!file_) {
        const std::error_code error = fileCalls::lastError();
        discard();
        return failed(WriteStatus::CannotCreate, error);
    }
    return {};
}

WriteResult TemporaryBeside::commit() {
    if (!file_ || !work_)
        return {WriteStatus::CannotWrite, std::strerror(EBADF), {}};
    Work& work = *work_;
    // fclose() does not report an earlier error of the stream: flush and look first.
    std::error_code failure;
    WriteStatus status = WriteStatus::CannotWrite;
    if (std::fflush(file_) != 0 || std::ferror(file_) || stream_.error)
        failure = {stream_.error ? stream_.error : EIO, std::generic_category()};
    std::fclose(file_);
    file_ = nullptr;
    if (work.way == Way::InPlace) {
        if (!failure)
            failure = work.inPlace.finish();
        if (!failure) {
            work_.reset();
            return {};
        }
        std::string told = failure.message();
        if (const std::string kept = work.inPlace.putBack(); !kept.empty())
            told += ". " + kept;
        discard();
        return {status, told, {}};
    }
    if (!failure && work.way == Way::Replacement)
        failure = takeAttributesAndMode(work.file.handle(), work.keeping);
    if (!failure && work.copiedMode && fileCalls::setMode(work.file.handle(), work.copiedMode))
        failure = fileCalls::lastError();
    if (!failure && fileCalls::sync(work.file.handle()) != 0)
        failure = fileCalls::lastError();
    // Named only now, complete: a save killed before leaves nothing.
    if (!failure)
        failure = work.file.giveName();
    if (!failure)
        failure = work.file.close();
    if (!failure) {
        status = WriteStatus::CannotReplace;
        failure = work.file.moveTo(target_);
    }
    if (failure) {
        discard();
        return failed(status, failure);
    }
    const std::string folder = work.folder;
    work_.reset();
    stream_ = {};
    // Without this a power cut can leave the folder naming the old file or none.
    return syncedInto(folder);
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
