#pragma once
// Which file a path names, however it is named: by a link, a second hard link or a folder
// mounted twice, a file is known by its device and inode, which no name changes.

#include <compare>
#include <optional>
#include <string>

#include <sys/types.h>

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;

    auto operator<=>(const FileIdentity&) const = default;
};

// The file at `path`, links followed; none when there is none.
std::optional<FileIdentity> identityOf(const std::string& path);

// Whether both paths name one existing file.
bool sameFile(const std::string& a, const std::string& b);
