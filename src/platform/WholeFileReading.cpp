#include "platform/WholeFileReading.h"

#include "platform/FileCalls.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>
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

struct KindLimit {
    FileKind kind;
    std::uint64_t largest;
    const char* beyond; // what a larger file is too large for
};

constexpr std::uint64_t MiB = 1024 * 1024;
// Archives hold 32-bit offsets and sizes: neither they nor a file packed into one can pass 4 GB.
constexpr std::uint64_t ArchiveLimit = 0xFFFFFFFFu;

// Each with room to spare over the largest file of its kind: a pose of twenty joints is under
// 2 KB, a keyframe motion of 1,024 keyframes under 1 MB, the model description and the meshes
// a few KB, the ground texture 768 KB of image; a path holds a line a frame, at most 11,250;
// a walk or joint table a record a pose, at most 2,048; a content configuration grows about
// twofold when compiled; LED patterns and sounds follow a motion of three minutes; the settings
// hold some eighty values, about thirty of them paths of at most 4,096 bytes.
constexpr KindLimit Limits[] = {
    {FileKind::Pose, 1 * MiB, "to be a pose file"},
    {FileKind::KeyframeMotion, 16 * MiB, "to be a keyframe motion file"},
    {FileKind::ModelDescription, 1 * MiB, "to be a model description file"},
    {FileKind::Mesh, 64 * MiB, "to be a mesh file"},
    {FileKind::GroundTexture, 64 * MiB, "to be a ground texture"},
    {FileKind::BallPath, 16 * MiB, "to be a ball path file"},
    {FileKind::CameraPath, 16 * MiB, "to be a camera path file"},
    {FileKind::WalkData, 4 * MiB, "to be a walk data file"},
    {FileKind::JointData, 4 * MiB, "to be a joint data file"},
    {FileKind::ContentConfiguration, 16 * MiB, "to be a content configuration file"},
    {FileKind::CompiledContent, 64 * MiB, "to be a compiled content file"},
    {FileKind::Led, 64 * MiB, "to be an LED file"},
    {FileKind::Midi, 64 * MiB, "to be a MIDI file"},
    {FileKind::ArchiveEntry, ArchiveLimit, "to go into an archive"},
    {FileKind::Archive, ArchiveLimit, "to be an archive"},
    {FileKind::Settings, 4 * MiB, "to be a settings file"},
    {FileKind::Any, std::numeric_limits<std::uint64_t>::max(), "to be read"},
};

const KindLimit& limitOf(FileKind kind) {
    for (const KindLimit& limit : Limits)
        if (limit.kind == kind)
            return limit;
    return Limits[std::size(Limits) - 1];
}

} // namespace

std::error_code openRegularFileForReading(const std::string& path, int& descriptor) {
    descriptor = -1;
    // Without O_NONBLOCK, opening a fifo waits for a writer; and a device may wait too.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const std::error_code error = fileCalls::lastError();
        // A socket, or a device without its driver, opens for no one ("No such device or
        // address"): what is in the way is still no regular file.
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
            !S_ISDIR(status.st_mode))
            return notARegularFile();
        return error;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const std::error_code error = fileCalls::lastError();
        ::close(fd);
        return error;
    }
    if (const std::error_code refusal = typeRefusal(status.st_mode)) {
        ::close(fd);
        return refusal;
    }
    // A regular file reads the same either way; cleared so later reads are plain ones.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const std::error_code error = fileCalls::lastError();
        ::close(fd);
        return error;
    }
    descriptor = fd;
    return {};
}

std::error_code notARegularFile() {
    return {1, readingCategory()};
}

std::error_code typeRefusal(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return std::make_error_code(std::errc::is_a_directory);
    return notARegularFile();
}

bool opensForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::uint64_t largestFileOf(FileKind kind) {
    return limitOf(kind).largest;
}

std::string tooLargeMessage(const std::string& path, FileKind kind) {
    return "The file " + path + " is too large " + limitOf(kind).beyond + ".";
}

std::string tooLargeToSaveMessage(const std::string& path, FileKind kind) {
    return "The file " + path + " would be too large " + limitOf(kind).beyond +
           ", so it could not be read again. Nothing was saved.";
}

bool isTooLarge(const std::error_code& error) {
    return error == std::errc::file_too_large;
}

std::string unreadFileMessage(const std::string& path, FileKind kind, const std::error_code& why,
                              const std::string& cannotOpenText) {
    if (isTooLarge(why))
        return tooLargeMessage(path, kind);
    if (why == std::errc::not_enough_memory)
        return "There is not enough memory to read the file " + path + ".";
    return cannotOpenText;
}

std::error_code openFileOfKind(const std::string& path, FileKind kind, int& descriptor,
                               std::uint64_t& size) {
    descriptor = -1;
    size = 0;
    int fd = -1;
    if (const std::error_code error = openRegularFileForReading(path, fd))
        return error;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const std::error_code error = fileCalls::lastError();
        ::close(fd);
        return error;
    }
    const auto measured = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
    if (measured > limitOf(kind).largest) {
        ::close(fd);
        return std::make_error_code(std::errc::file_too_large);
    }
    descriptor = fd;
    size = measured;
    return {};
}

std::error_code readBlocks(int descriptor, std::uint64_t most,
                           const std::function<bool(std::string_view block)>& take) {
    // A file of a few GB takes some tens of thousands of reads.
    char block[65536];
    for (std::uint64_t handed = 0;;) {
        const ssize_t got = ::read(descriptor, block, sizeof block);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fileCalls::lastError();
        }
        if (got == 0)
            return {};
        const auto size = static_cast<std::size_t>(got);
        if (size > most - handed)
            return std::make_error_code(std::errc::file_too_large);
        if (!take(std::string_view(block, size)))
            return {};
        handed += size;
    }
}

std::error_code readFileWholeWithReason(const std::string& path, std::string& bytes,
                                        FileKind kind) {
    int fd = -1;
    std::uint64_t size = 0;
    if (const std::error_code error = openFileOfKind(path, kind, fd, size))
        return error;
    std::error_code failure;
    std::string content;
    try {
        // Sized once from the file, so that memory that can't hold it fails here, before a
        // byte is read; a file that grows meanwhile is read up to its kind's limit.
        content.reserve(static_cast<std::size_t>(size));
        failure = readBlocks(fd, limitOf(kind).largest, [&content](std::string_view block) {
            content.append(block);
            return true;
        });
    } catch (const std::bad_alloc&) {
        failure = std::make_error_code(std::errc::not_enough_memory);
    } catch (const std::length_error&) {
        failure = std::make_error_code(std::errc::not_enough_memory);
    }
    ::close(fd);
    if (failure)
        return failure;
    bytes = std::move(content);
    return {};
}

bool readFileWhole(const std::string& path, std::string& bytes, FileKind kind) {
    return !readFileWholeWithReason(path, bytes, kind);
}
