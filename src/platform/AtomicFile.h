#pragma once
// A file we write is written whole or not at all: the bytes go to a temporary file in the
// target's folder, which then replaces the target. A failure leaves the old file as it was.
// Where the target is a symbolic link, the file it points to is the target; a replaced file
// keeps its mode.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

enum class WriteStatus { Written, CannotCreate, CannotWrite };

struct WriteResult {
    WriteStatus status = WriteStatus::Written;
    std::string error; // the system's text of the failure
    explicit operator bool() const { return status == WriteStatus::Written; }
};

// The file a write to `path` replaces: a symbolic link is followed to the file it names, which
// need not exist yet; a loop of links ends at the last one tried, whose write then fails.
std::string writeTargetOf(const std::string& path);

WriteResult writeFileWhole(const std::string& path, std::string_view bytes);

// Reads a whole file, or its first `limit` bytes; false when it cannot be opened or read (a
// folder cannot be read).
bool readFileWhole(const std::string& path, std::string& bytes,
                   std::size_t limit = std::numeric_limits<std::size_t>::max());
