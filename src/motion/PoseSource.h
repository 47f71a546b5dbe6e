#pragma once
// Where the builds and writers get the bytes of a keyframe's pose file. The files on disk in
// the program; memory in tests.

#include <map>
#include <optional>
#include <string>
#include <system_error>

// What reading a pose file gave: its bytes, or why there are none.
class PoseBytes {
public:
    PoseBytes(std::string bytes) : bytes_(std::move(bytes)) {}
    // Not there: as a missing file.
    PoseBytes(std::nullopt_t) : why_(std::make_error_code(std::errc::no_such_file_or_directory)) {}
    explicit PoseBytes(std::error_code why) : why_(why) {}

    explicit operator bool() const { return bytes_.has_value(); }
    const std::string& operator*() const { return *bytes_; }
    // Empty when read.
    const std::error_code& why() const { return why_; }

private:
    std::optional<std::string> bytes_;
    std::error_code why_;
};

// What the user is told of a pose that was not read: the reader's own `cannotOpenText`, or,
// for a file too large to be a pose, a message that says so.
std::string unreadPoseMessage(const std::string& path, const PoseBytes& read,
                              const std::string& cannotOpenText);

class PoseSource {
public:
    virtual ~PoseSource() = default;
    // The whole file, or why it was not read.
    virtual PoseBytes read(const std::string& path) = 0;
};

class FilePoseSource : public PoseSource {
public:
    PoseBytes read(const std::string& path) override;
};

// Remembers each file's bytes after the first read, for work that reads the same poses several
// times in a row (the six motion writers of one export run).
class CachedPoseSource : public PoseSource {
public:
    explicit CachedPoseSource(PoseSource& files) : files_(files) {}
    PoseBytes read(const std::string& path) override;

private:
    PoseSource& files_;
    std::map<std::string, PoseBytes> held_;
};
