#include "platform/WholeFileWriting.h"

#include "platform/FileCalls.h"
#include "platform/FileKeeping.h"
#include "platform/InPlaceWrite.h"
#include "platform/PrivateFile.h"
#include "platform/SaveTemporaries.h"
#include "platform/WholeFileReading.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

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
bool mountedThere(const std::string& target) {
    struct statx status {};
    return ::statx(AT_FDCWD, target.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &status) ==
               0 &&
           (status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
           (status.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// Where the user saving could not put a new file in the old one's place: it would split the
// file from its other names, the file is mounted there, or a sticky folder lets only the
// file's or the folder's owner (and root) replace it.
bool writtenInPlace(const struct stat& old, const std::string& target, const std::string& folder) {
    if (old.st_nlink > 1 || mountedThere(target))
        return true;
    struct stat place {};
    const uid_t self = ::geteuid();
    return ::stat(folder.c_str(), &place) == 0 && (place.st_mode & S_ISVTX) && self != 0 &&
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

// A link in a sticky folder anyone may write (as /tmp) is followed only where it is the
// saver's own or the folder owner's: any other user could have put it there to turn the save
// onto a file of the saver's. The kernel's rule for such folders, kept here since the links are
// resolved here, whether or not the kernel is told to keep it.
bool planted(const fs::path& link, const struct stat& status) {
    const fs::path folder = link.parent_path().empty() ? fs::path(".") : link.parent_path();
    struct stat place {};
    return ::stat(folder.c_str(), &place) == 0 && (place.st_mode & S_ISVTX) &&
           (place.st_mode & S_IWOTH) && status.st_uid != ::geteuid() &&
           status.st_uid != place.st_uid;
}

struct PlantedLink {
    std::string link;
    std::string leadsTo;
};

// The first link on the way to `path`, in any of its folders or the file itself, that another
// user planted; none where there is none (a loop of links is refused as a loop).
std::optional<PlantedLink> plantedLinkOn(const std::string& path) {
    const fs::path whole(path);
    std::deque<fs::path> rest(whole.begin(), whole.end());
    fs::path reached;
    for (int hops = 0; !rest.empty();) {
        const fs::path part = rest.front();
        rest.pop_front();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            reached = reached.empty() ? part : reached.parent_path();
            continue;
        }
        const fs::path next = reached / part;
        struct stat status {};
        if (::lstat(next.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            reached = next;
            continue;
        }
        std::error_code error;
        const fs::path named = fs::read_symlink(next, error);
        if (error || ++hops > 40)
            return std::nullopt;
        if (planted(next, status))
            return PlantedLink{next.string(),
                               (named.is_absolute() ? named : reached / named).string()};
        if (named.is_absolute())
            reached.clear();
        rest.insert(rest.begin(), named.begin(), named.end());
    }
    return std::nullopt;
}

std::string plantedLinkMessage(const PlantedLink& planted) {
    return planted.link + " is a link to " + planted.leadsTo +
           " that another user made in a shared folder: a save does not follow it.";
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
    if (plantedLinkOn(path))
        return std::make_error_code(std::errc::permission_denied);
    return refusalOf(writeTargetOf(path));
}

std::string saveRefusalText(const std::string& path, const std::error_code& refusal) {
    if (const std::optional<PlantedLink> link = plantedLinkOn(path))
        return plantedLinkMessage(*link);
    return refusal.message();
}

std::string replacedFileName(const std::string& path) {
    const std::string target = writeTargetOf(path);
    return target == path ? path : path + " (a link to " + target + ")";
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
    if (const std::optional<PlantedLink> link = plantedLinkOn(requested))
        return failed(WriteStatus::CannotCreate, plantedLinkMessage(*link));
    target_ = writeTargetOf(requested);
    if (const std::error_code refusal = refusalOf(target_))
        return failed(WriteStatus::CannotCreate, refusal);
    auto work = std::make_unique<Work>();
    work->folder = folderOf(target_);
    removeLeftTemporaries(work->folder);
    // Looked for now: a replacement is another file, which no leftover names.
    work->cutShortOldBytes = oldBytesLeftBeside(target_);
    struct stat old {};
    std::error_code failure;
    if (::lstat(target_.c_str(), &old) != 0) {
        // A new file belongs to whoever makes it; a copy takes its source's mode, but no set-id
        // bits, under the umask as cp gives it, and is made no more open than that.
        mode_t mode = 0666;
        struct stat source {};
        if (!modeSource.empty() && ::stat(modeSource.c_str(), &source) == 0 &&
            S_ISREG(source.st_mode))
            mode = work->copiedMode = source.st_mode & 0777 & ~currentUmask();
        failure = work->file.create(work->folder, mode);
    } else if (writtenInPlace(old, target_, work->folder) ||
               !readKeeping(target_, old, work->keeping)) {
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
        failure = work.file.moveTo(target_);
    }
    if (failure) {
        discard();
        return failed(status, failure);
    }
    const std::string folder = work.folder;
    std::vector<std::string> cutShort = std::move(work.cutShortOldBytes);
    work_.reset();
    stream_ = {};
    // Without this a power cut can leave the folder naming the old file or none.
    WriteResult done = syncedInto(folder);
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
