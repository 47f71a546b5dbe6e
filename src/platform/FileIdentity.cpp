/*
 * Compares files by the device and inode that stat gives after following links; a path that
 * doesn't stat has no identity.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

bool sameFile(const std::string& a, const std::string& b) {
    const std::optional<FileIdentity> first = identityOf(a);
    // Two missing paths are not the same file, since the first must exist.
    return first && first == identityOf(b);
}
