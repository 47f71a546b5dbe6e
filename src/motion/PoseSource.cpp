#include "motion/PoseSource.h"

#include "platform/WholeFileReading.h"

std::optional<std::string> FilePoseSource::read(const std::string& path) {
    std::string bytes;
    if (!readFileWhole(path, bytes))
        return std::nullopt;
    return bytes;
}

std::optional<std::string> CachedPoseSource::read(const std::string& path) {
    auto found = held_.find(path);
    if (found == held_.end())
        found = held_.emplace(path, files_.read(path)).first;
    return found->second;
}
