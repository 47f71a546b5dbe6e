#include "platform/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::error_code readFileWholeWithReason(const std::string& path, std::string& bytes,
                                        std::size_t limit) {
    // Plain stdio: a folder opens here and then fails to read, which an input stream would
    // throw for; a motion also reads a thousand small pose files at a time through this.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {errno, std::generic_category()};
    std::string content;
    char buffer[65536];
    bool failed = false;
    int readErrno = 0;
    while (content.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - content.size());
        const std::size_t got = std::fread(buffer, 1, want, file);
        content.append(buffer, got);
        if (got < want) {
            failed = std::ferror(file) != 0;
            readErrno = errno;
            break;
        }
    }
    std::fclose(file);
    if (failed)
        return {readErrno ? readErrno : EIO, std::generic_category()};
    bytes = std::move(content);
    return {};
}

bool readFileWhole(const std::string& path, std::string& bytes, std::size_t limit) {
    return !readFileWholeWithReason(path, bytes, limit);
}
