#include "motion/PoseSource.h"

#include "platform/AtomicFile.h"

std::optional<std::string> FilePoseSource::read(const std::string& path) {
    std::string bytes;
    if (!readFileWhole(path, bytes))
        return std::nullopt;
    return bytes;
}

PoseSource& filePoseSource() {
    static FilePoseSource source;
    return source;
}
