#include "platform/WholeFileWriting.h"

#include "platform/FileCalls.h"
#include "platform/FileKeeping.h"
#include "platform/InPlaceWrite.h"
#include "platform/PathWalk.h"
#include "platform/PrivateFile.h"
#include "platform/SaveTemporaries.h"
#include "platform/WholeFileReading.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a save's walk reached, judged as an open for writing judges it: the file there (a fifo,
// device or socket would be replaced by a plain file), opened for writing, and the folder that
// takes the temporary and the rename, or the old bytes of a file written in place.
struct Reached {
    WalkedPath walked;
    FileHandle file; // the existing file, open for reading and writing
    std::error_code refusal;
};

Reached reach(const std::string& path) {
    Reached reached{walkPath(path), {}, {}};
    const WalkedPath& walked = reached.walked;
    if (walked.failure) {
        reached.refusal = walked.failure;
        return reached;
    }
    if (walked.exists()) {
        if ((reached.refusal = typeRefusal(walked.status.st_mode)))
            return reached;
        reached.file.reset(fileCalls::openExisting(walked));
        if (!reached.file.valid()) {
            reached.refusal = fileCalls::lastError();
            return reached;
        }
    }
    if (::faccessat(walked.folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        reached.refusal = fileCalls::lastError();
    return reached;
}

WriteResult failed(WriteStatus status, std::string told) {
    WriteResult result;
    result.status = status;
    result.error = std::move(told);
    return result;
}

WriteResult failed(WriteStatus status, const std::error_code& error) {
    return failed(status, error.message());
}

// A file mounted over another (a bind mount of one file) can't be renamed over.
bool mountedThere(const WalkedPath& walked) {
    struct statx status {};
    return ::statx(walked.file.get(), "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS,
                   &status) == 0 &&
           (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
           (status.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// Where the user saving could not put a new file in the old one's place: it would split the
// file from its other names, the file is mounted there, or a sticky folder lets only the
// file's or the folder's owner (and root) replace it.
bool cannotReplace(const WalkedPath& walked) {
    const struct stat& old = walked.status;
    if (old.st_nlink > 1 || mountedThere(walked))
        return true;
    struct stat place {};
    const uid_t self = ::geteuid();
    return ::fstat(walked.folder.get(), &place) == 0 && (place.st_mode & S_ISVTX) && self != 0 &&
           old.st_uid != self && place.st_uid != self;
}

// The process's umask, as the system tells it; where it does not, read by setting it and put
// back at once (a file another thread makes meanwhile is then only the more private).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// After the rename the save is done: the folder's sync only makes it durable.
WriteResult syncedInto(int folder) {
    savedInto(folder);
    WriteResult done;
    if (fileCalls::syncFolder(folder) != 0) {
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

std::string plantedLinkMessage(const PlantedLink& planted) {
    return planted.link + " is a link to " + planted.leadsTo +
           " that another user made in a shared folder: a save does not follow it.";
}

} // namespace

std::string writeTargetOf(const std::string& path) {
    const WalkedPath walked = walkPath(path, SharedFolderLinks::Followed);
    return walked.folder.valid() && walked.linksFollowed > 0 ? walked.target() : path;
}

std::string notYetSafeMessage(const std::string& path, const std::string& reason) {
    return "Saved " + path + ", but the file may not yet be safe on disk: " + reason;
}

std::string cutShortSaveMessage(const std::string& path, const std::string& kept) {
    return "A save of " + path + " was cut short: the file's old content is kept in " + kept + ".";
}

std::vector<std::string> writtenWarnings(const std::string& path, const WriteResult& written) {
    std::vector<std::string> warnings;
    if (!written)
        return warnings;
    if (!written.notYetSafe.empty())
        warnings.push_back(notYetSafeMessage(path, written.notYetSafe));
    if (!written.oldBytesLeft.empty())
        warnings.push_back("Saved " + path + ", but its old content could not be removed from " +
                           written.oldBytesLeft + ": " + written.oldBytesLeftReason);
    for (const std::string& kept : written.cutShortOldBytes)
        warnings.push_back(cutShortSaveMessage(path, kept));
    return warnings;
}

std::error_code saveRefusal(const std::string& path) {
    return reach(path).refusal;
}

std::string saveRefusalText(const std::string& path, const std::error_code& refusal) {
    if (const WalkedPath walked = walkPath(path); walked.planted)
        return plantedLinkMessage(*walked.planted);
    return refusal.message();
}

std::string replacedFileName(const std::string& path) {
    const std::string target = writeTargetOf(path);
    return target == path ? path : path + " (a link to " + target + ")";
}

std::error_code folderRefusal(const std::string& path) {
    const WalkedPath walked = walkPath(path);
    // A loop of links or a planted link is the file's refusal, not its folder's.
    if (walked.planted || walked.failure == std::errc::too_many_symbolic_link_levels)
        return {};
    if (walked.failure)
        return walked.failure;
    if (::faccessat(walked.folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        return fileCalls::lastError();
    return {};
}

// How the new bytes reach the target.
enum class Way {
    NewFile,
    Replacement,
    InPlace,
};

namespace {

// The one place a save's way is chosen: a new file where there was none; the file written in
// place where a new one could not be the file the user had (see cannotReplace) or not every
// attribute of it can be read; else a new file that replaces it. A replacement that then can't
// take the old file's owner or group is written in place after all.
Way wayFor(const Reached& reached, FileKeeping& keeping) {
    if (!reached.walked.exists())
        return Way::NewFile;
    if (cannotReplace(reached.walked) ||
        !readKeeping(reached.file.get(), reached.walked.status, keeping))
        return Way::InPlace;
    return Way::Replacement;
}

} // namespace

struct TemporaryBeside::Work {
    Way way = Way::NewFile;
    WalkedPath walked;     // the folder and the name the new bytes go to
    PrivateFile file;      // a new file or a replacement
    FileKeeping keeping;   // what a replacement keeps of the old file
    mode_t copiedMode = 0; // a new copy's, taken from its source
    InPlaceWrite inPlace;
    std::vector<std::string> cutShortOldBytes;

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
    Reached reached = reach(requested);
    if (reached.walked.planted)
        return failed(WriteStatus::CannotCreate, plantedLinkMessage(*reached.walked.planted));
    if (reached.refusal)
        return failed(WriteStatus::CannotCreate, reached.refusal);
    auto work = std::make_unique<Work>();
    const int folder = reached.walked.folder.get();
    removeLeftTemporaries(folder);
    // Looked for now: a replacement is another file, which no leftover names.
    work->cutShortOldBytes = oldBytesLeftBeside(reached.walked);
    work->way = wayFor(reached, work->keeping);
    std::error_code failure;
    if (work->way == Way::NewFile) {
        // A new file belongs to whoever makes it; a copy takes its source's mode, but no set-id
        // bits, under the umask as cp gives it, and is made no more open than that.
        mode_t mode = 0666;
        struct stat source {};
        if (!modeSource.empty() && ::stat(modeSource.c_str(), &source) == 0 &&
            S_ISREG(source.st_mode))
            mode = work->copiedMode = source.st_mode & 0777 & ~currentUmask();
        failure = work->file.create(folder, mode);
    } else if (work->way == Way::Replacement) {
        // Private until it has the old file's owner and attributes, and its mode once written.
        failure = work->file.create(folder, 0600);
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
        failure = work->inPlace.begin(std::move(reached.file), reached.walked);
    if (failure)
        return failed(WriteStatus::CannotCreate, failure);
    work->walked = std::move(reached.walked);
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
        return failed(WriteStatus::CannotWrite, std::strerror(EBADF));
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
            WriteResult done;
            done.oldBytesLeft = work.inPlace.left().path;
            done.oldBytesLeftReason = work.inPlace.left().reason;
            done.cutShortOldBytes = std::move(work.cutShortOldBytes);
            work_.reset();
            return done;
        }
        std::string told = failure.message();
        if (const std::string kept = work.inPlace.putBack(); !kept.empty())
            told += ". " + kept;
        discard();
        return failed(status, told);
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
        failure = work.file.moveTo(work.walked.name);
    }
    if (failure) {
        discard();
        return failed(status, failure);
    }
    std::vector<std::string> cutShort = std::move(work.cutShortOldBytes);
    // Without this a power cut can leave the folder naming the old file or none.
    WriteResult done = syncedInto(work.walked.folder.get());
    work_.reset();
    stream_ = {};
    done.cutShortOldBytes = std::move(cutShort);
    return done;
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
