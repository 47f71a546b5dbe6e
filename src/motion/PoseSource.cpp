#include "motion/PoseSource.h"

#include <cstdio>

std::optional<std::string> FilePoseSource::read(const std::string& path) {
    // Plain stdio: a motion reads a thousand small pose files at a time.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::string bytes;
    char buffer[4096];
    bool failed = false;
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, got);
        if (got < sizeof buffer) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return bytes;
}

std::optional<std::string> CachedPoseSource::read(const std::string& path) {
    auto found = held_.find(path);
    if (found == held_.end())
        found = held_.emplace(path, files_.read(path)).first;
    return found->second;
}
