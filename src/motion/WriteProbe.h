#pragma once
// Whether a target could be opened for writing, asked before the work that fills it so that
// the messages keep their order; the target itself is replaced only when its bytes are whole.

#include <string>

// Leaves an existing file as it was and creates no file.
bool canOpenForWriting(const std::string& path);

// What the user is told of a file that cannot be opened, for reading or for writing.
inline std::string cannotOpen(const std::string& path) {
    return "Can't open file: " + path;
}
