#pragma once
// What the user is told of a file that cannot be opened, for reading or for writing. Whether a
// save may write its target is saveRefusal's to say (platform/WholeFileWriting.h), asked before
// the work that fills it so that the messages keep their order.

#include <string>

inline std::string cannotOpen(const std::string& path) {
    return "Can't open file: " + path;
}
