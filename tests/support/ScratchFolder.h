#pragma once
// An empty folder of the running test's own, removed when the test ends. Named for the test
// and its process, so that runs of the same test at the same time keep apart. It lies in the
// system's temporary folder unless the test names another; where other users can't reach that
// (a private TMPDIR), in /tmp, so that a test that becomes another user still can.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

// tmpfs where there is one, for a test that writes large files out in full; else the system's
// temporary folder.
inline std::filesystem::path memoryBackedFolder() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error)
               ? std::filesystem::path("/dev/shm")
               : std::filesystem::temp_directory_path();
}

// The names in a folder, to compare what a run left there with what was there before.
inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Whether every folder on the way to `folder` lets other users through.
inline bool othersReach(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(folder, error);
    if (error)
        return false;
    for (std::filesystem::path at = real;; at = at.parent_path()) {
        struct stat status {};
        if (::stat(at.c_str(), &status) != 0 || !(status.st_mode & S_IXOTH))
            return false;
        if (at == at.root_path())
            return true;
    }
}

inline std::filesystem::path sharedTemporaryFolder() {
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    return othersReach(temporary) || !othersReach("/tmp") ? temporary
                                                          : std::filesystem::path("/tmp");
}

class ScratchFolder {
public:
    explicit ScratchFolder(const std::filesystem::path& base = sharedTemporaryFolder()) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tarvik_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        name += "_" + std::to_string(::getpid());
        path_ = base / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
