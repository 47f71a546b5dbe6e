/*
 * Reads a whole file in binary in 64 KiB blocks, returning the system's error code and leaving the
 * output untouched unless the read succeeds.
 */
#include "content/ContentFiles.h"

#include <cerrno>
#include <cstdio>

std::error_code readContentFile(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {errno, std::generic_category()};
    std::string content;
    char block[65536];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        content.append(block, got);
    const bool failed = std::ferror(file) != 0;
    // errno is kept before fclose can change it; a read error that left no errno is reported as
    // EIO.
    const int readErrno = errno;
    std::fclose(file);
    if (failed)
        return {readErrno ? readErrno : EIO, std::generic_category()};
    bytes = std::move(content);
    return {};
}
