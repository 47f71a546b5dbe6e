#pragma once
// Reading a file whole, as every reader of ours does before it parses: regular files only, no
// open that waits, and no file larger than any file of its kind can be.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>

// What a reader reads, for the largest file it takes.
enum class FileKind {
    Pose,
    KeyframeMotion,
    ModelDescription,
    Mesh,
    GroundTexture,
    BallPath,
    CameraPath,
    WalkData,
    JointData,
    ContentConfiguration,
    CompiledContent,
    Led,
    Midi,
    // A motion, sound or LED file packed into an archive.
    ArchiveEntry,
    Archive,
    Settings,
    // A file of none of these (a written file read back): as large as memory holds.
    Any,
};

// The largest file of the kind, in bytes; any larger one is refused unread.
std::uint64_t largestFileOf(FileKind kind);

// What the user is told of a file larger than any of its kind: it names the file.
std::string tooLargeMessage(const std::string& path, FileKind kind);

// What the user is told of a file that a save would make larger than any of its kind, so that
// it could not be read again: it names the file, and says nothing was saved.
std::string tooLargeToSaveMessage(const std::string& path, FileKind kind);

// The reason a read gives for a file larger than any of its kind ("File too large").
bool isTooLarge(const std::error_code& error);

// What the user is told of a file that was not read for `why`: the reader's own
// `cannotOpenText`; the tooLargeMessage for a file too large; for one that memory could not
// hold, a message that says so.
std::string unreadFileMessage(const std::string& path, FileKind kind, const std::error_code& why,
                              const std::string& cannotOpenText);

// Readers take regular files only: a fifo, socket, device or folder is refused at once, and no
// open waits. `descriptor` is then open for plain reading, for the caller to close.
std::error_code openRegularFileForReading(const std::string& path, int& descriptor);

// The reason given for a fifo, socket or device where a regular file is wanted.
std::error_code notARegularFile();
// Why a file of the type in `mode` (st_mode) is not taken for a regular file: none for one,
// std::errc::is_a_directory for a folder, notARegularFile for the rest.
std::error_code typeRefusal(mode_t mode);

// As openRegularFileForReading, and a file larger than any of its kind is refused
// (std::errc::file_too_large) before a byte is read; `size` is what the file holds then.
std::error_code openFileOfKind(const std::string& path, FileKind kind, int& descriptor,
                               std::uint64_t& size);

// Reads the open file from where it stands to its end, handing each block to `take`, which may
// stop the reading by returning false. A file that has grown past `most` bytes since it was
// measured stops with std::errc::file_too_large, the block beyond not handed over.
std::error_code readBlocks(int descriptor, std::uint64_t most,
                           const std::function<bool(std::string_view block)>& take);

// Whether the path opens for reading, whatever it is; asking never waits on a fifo.
bool opensForReading(const std::string& path);

// Reads a whole file; false when it cannot be opened or read (a folder, fifo or device is not
// read), when it is larger than any file of its kind, or when memory cannot hold it.
bool readFileWhole(const std::string& path, std::string& bytes, FileKind kind = FileKind::Any);
// As readFileWhole, keeping the reason when the file is not read; empty on success. A file too
// large for its kind gives std::errc::file_too_large before a byte is read; one that memory
// cannot hold, std::errc::not_enough_memory.
std::error_code readFileWholeWithReason(const std::string& path, std::string& bytes,
                                        FileKind kind = FileKind::Any);
