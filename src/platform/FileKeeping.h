#pragma once
// What a new file that replaces another keeps of it, so that the user still has the file they
// had: its owner, group, extended attributes (ACLs among them) and mode.

#include <string>
#include <sys/stat.h>
#include <system_error>
#include <utility>
#include <vector>

struct FileKeeping {
    struct stat old {};
    // Every attribute the user saving can see, by name, with its value.
    std::vector<std::pair<std::string, std::string>> attributes;
};

// What the open file `handle`, which `old` describes, asks of its replacement; false when its
// attributes can't all be read. The record of its old bytes is the file's own, not its
// content's: a replacement does not take it.
bool readKeeping(int handle, const struct stat& old, FileKeeping& keeping);

enum class Taking {
    Taken,
    // The user saving may not give a file that owner, group or attribute.
    CannotTake,
    Failed,
};

struct TakeResult {
    Taking outcome = Taking::Taken;
    std::error_code error;
};

// Gives the new file at `handle` the old file's owner, group and attributes, and takes from it
// any attribute the old file has not.
TakeResult takeOwnerAndAttributes(int handle, const FileKeeping& keeping);

// Once its bytes are written: the attributes again (a write takes a file's capabilities from
// it) and then the old mode, set-id bits included.
std::error_code takeAttributesAndMode(int handle, const FileKeeping& keeping);
