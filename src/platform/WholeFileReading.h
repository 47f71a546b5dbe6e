#pragma once
// Reading a file whole, as every reader of ours does before it parses: regular files only,
// and no open that waits.

#include <cstddef>
#include <limits>
#include <string>
#include <system_error>

// Readers take regular files only: a fifo, socket, device or folder is refused at once, and no
// open waits. `descriptor` is then open for plain reading, for the caller to close.
std::error_code openRegularFileForReading(const std::string& path, int& descriptor);

// Whether the path opens for reading, whatever it is; asking never waits on a fifo.
bool opensForReading(const std::string& path);

// Reads a whole file, or its first `limit` bytes; false when it cannot be opened or read (a
// folder, fifo or device is not read).
bool readFileWhole(const std::string& path, std::string& bytes,
                   std::size_t limit = std::numeric_limits<std::size_t>::max());
// As readFileWhole, keeping the system's reason when the file cannot be opened or read; empty
// on success.
std::error_code
readFileWholeWithReason(const std::string& path, std::string& bytes,
                        std::size_t limit = std::numeric_limits<std::size_t>::max());
