#pragma once
// Where the builds and writers get the bytes of a keyframe's pose file. The files on disk in
// the program; memory in tests.

#include <map>
#include <optional>
#include <string>

class PoseSource {
public:
    virtual ~PoseSource() = default;
    // The whole file, or nothing when it cannot be opened.
    virtual std::optional<std::string> read(const std::string& path) = 0;
};

class FilePoseSource : public PoseSource {
public:
    std::optional<std::string> read(const std::string& path) override;
};

// Remembers each file's bytes after the first read, for work that reads the same poses several
// times in a row (the six motion writers of one export run).
class CachedPoseSource : public PoseSource {
public:
    explicit CachedPoseSource(PoseSource& files) : files_(files) {}
    std::optional<std::string> read(const std::string& path) override;

private:
    PoseSource& files_;
    std::map<std::string, std::optional<std::string>> held_;
};
