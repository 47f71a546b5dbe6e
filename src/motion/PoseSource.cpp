/*
 * Turns a pose path into PoseBytes: the file source reads the whole file or keeps the error, and
 * the cached source asks another source once per path.
 */
#include "motion/PoseSource.h"

#include "platform/WholeFileReading.h"

std::string unreadPoseMessage(const std::string& path, const PoseBytes& read,
                              const std::string& cannotOpenText) {
    return unreadFileMessage(path, FileKind::Pose, read.why(), cannotOpenText);
}

PoseBytes FilePoseSource::read(const std::string& path) {
    std::string bytes;
    if (const std::error_code why = readFileWholeWithReason(path, bytes, FileKind::Pose))
        return PoseBytes(why);
    return bytes;
}

PoseBytes CachedPoseSource::read(const std::string& path) {
    auto found = held_.find(path);
    // A failed read is held too, so that path is not tried again.
    if (found == held_.end())
        found = held_.emplace(path, files_.read(path)).first;
    return found->second;
}
