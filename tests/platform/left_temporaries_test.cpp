// The temporaries a killed save leaves beside its target: a later save into that folder removes
// the ones no running program can own, and never one that a save still writes, whoever runs it.
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

class LeftTemporaries : public ::testing::Test {
protected:
    // A temporary of ours as a save of program `pid` names it, last changed `ago`.
    std::string left(pid_t pid, int n, fs::file_time_type::duration ago) const {
        return put(".tarvik-" + std::to_string(pid) + "-" + std::to_string(n) + "-0", ago);
    }
    // Written plainly: a save would clear the folder of the ones put before.
    std::string put(const std::string& name, fs::file_time_type::duration ago) const {
        const std::string path = scratch.file(name);
        std::ofstream(path) << std::string(5000, 't');
        fs::last_write_time(path, fs::file_time_type::clock::now() - ago);
        return path;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(scratch.path()))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::string name(const std::string& path) const { return fs::path(path).filename().string(); }

    ScratchFolder scratch;
};

} // namespace

TEST_F(LeftTemporaries, ASaveRemovesWhatAnEndedProgramLeftAndKeepsWhatARunningOneWrites) {
    // A save of this very program, in the middle of its write, not touched for two hours.
    TemporaryBeside inUse;
    ASSERT_TRUE(inUse.create(scratch.file("motion.avi")));
    std::fputs("half a movie", inUse.file());
    std::fflush(inUse.file());
    ASSERT_EQ(names().size(), 1u);
    const std::string ours = names()[0];
    ASSERT_TRUE(ours.starts_with(".tarvik-" + std::to_string(::getpid()) + "-")) << ours;
    fs::last_write_time(scratch.file(ours), fs::file_time_type::clock::now() - 2h);

    const pid_t ended = endedProgram();
    const RunningProgram running;
    // Left by a save that was killed two hours ago.
    const std::string killed = left(ended, 0, 2h);
    // Its program's number now belongs to another program, which has not touched it for two
    // hours and holds no lock on it.
    const std::string reused = left(running.pid(), 1, 2h);
    // Being written by another program right now.
    const std::string written = left(running.pid(), 2, 0s);
    // Just left, perhaps by a save on another machine whose programs this one can't see.
    const std::string justLeft = left(ended, 3, 0s);
    // Not ours, whatever they look like.
    const std::vector<std::string> others = {put(".tarvik-x-0-0", 2h), put(".tarvik-1-0", 2h),
                                             put("walk.pse.tmp", 2h)};

    ASSERT_TRUE(writeFileWhole(scratch.file("a.pse"), "pose"));

    std::vector<std::string> kept = {name(written), name(justLeft), ours, "a.pse"};
    for (const std::string& other : others)
        kept.push_back(name(other));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names(), kept);
    // The save in the middle of its write still completes.
    EXPECT_TRUE(inUse.commit());
    std::string movie;
    ASSERT_TRUE(readFileWhole(scratch.file("motion.avi"), movie));
    EXPECT_EQ(movie, "half a movie");
}

TEST_F(LeftTemporaries, ALinkNamedAsOursIsNeitherFollowedNorRemoved) {
    const pid_t ended = endedProgram();
    fs::create_directories(scratch.path() / "elsewhere");
    const std::string real = put("elsewhere/kept", 2h);
    const std::string link = scratch.file(".tarvik-" + std::to_string(ended) + "-0-0");
    fs::create_symlink(real, link);
    ASSERT_TRUE(writeFileWhole(scratch.file("a.pse"), "pose"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(real));
}
