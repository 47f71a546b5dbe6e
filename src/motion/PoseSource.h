#pragma once
// Where the builds and writers get the bytes of a keyframe's pose file. The files on disk in
// the program; memory in tests.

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

// One source for the program: pose files on disk.
PoseSource& filePoseSource();
