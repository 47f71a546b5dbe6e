// The temporaries of saves: where the file system gives unnamed files, a save killed in its
// middle leaves nothing; elsewhere it leaves a temporary whose name carries a random token and
// the program that made it, and a later save removes exactly those of the user's ended
// programs: never one that a save still writes, another user's, another machine's, a link, or
// a file of the user's that only looks like one.
#include "platform/FileCalls.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/ChildProcess.h"
#include "support/FileFacts.h"
#include "support/ScratchFolder.h"
#include "support/StoppedSave.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Bytes as a failure shows them: a large file by its size.
std::string shown(const std::string& bytes) {
    return bytes.size() > 100 ? std::to_string(bytes.size()) + " bytes" : bytes;
}

class LeftTemporaries : public ::testing::Test {
protected:
    void TearDown() override { fileCalls::clearFailures(); }

    // Every file below the folder with its bytes, and every link with what it names.
    std::map<std::string, std::string> contents() const {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(scratch.path())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_symlink())
                found[name] = "link to " + fs::read_symlink(entry.path()).string();
            else
                found[name] = shown(factsOf(entry.path().string()).bytes);
        }
        return found;
    }
    // A file of the user's, last changed two hours ago.
    std::string put(const std::string& name, const std::string& bytes) const {
        const std::string path = scratch.file(name);
        std::ofstream(path) << bytes;
        fs::last_write_time(path, fs::file_time_type::clock::now() - 2h);
        return name;
    }
    ScratchFolder scratch;
};

// The name with one of its dash-separated groups after ".tarvik-" changed, as the same save
// would have named it on another machine or in an earlier boot of this one.
std::string withGroup(std::string name, int group, const std::string& value) {
    std::size_t start = name.find('-');
    for (int g = 0; g < group && start != std::string::npos; ++g)
        start = name.find('-', start + 1);
    if (start == std::string::npos)
        return name;
    const std::size_t end = name.find('-', start + 1);
    return name.replace(start + 1, end - start - 1, value);
}

// A hex group changed in its first digit: the same length, another value.
std::string otherHex(const std::string& name, int group) {
    std::size_t start = name.find('-');
    for (int g = 0; g < group && start != std::string::npos; ++g)
        start = name.find('-', start + 1);
    std::string value = name.substr(start + 1, name.find('-', start + 1) - start - 1);
    value[0] = value[0] == '0' ? '1' : '0';
    return withGroup(name, group, value);
}

} // namespace

TEST_F(LeftTemporaries, ASaveKilledInTheMiddleOfALargeFileLeavesNothing) {
    const std::string movie = scratch.file("motion.avi");
    ASSERT_TRUE(writeFileWhole(movie, "old movie"));
    constexpr std::size_t Written = 32u << 20;
    StoppedSave save([&](const StoppedSave::Middle& middle) {
        TemporaryBeside file;
        if (!file.create(movie))
            return;
        const std::string block(1 << 20, 'f');
        for (std::size_t done = 0; done < Written; done += block.size())
            std::fwrite(block.data(), 1, block.size(), file.file());
        std::fflush(file.file());
        middle();
    });
    ASSERT_TRUE(save.inTheMiddle());
    // The save holds the 32 MB it wrote in a file of this folder's file system.
    struct stat folder {};
    ASSERT_EQ(::stat(scratch.path().c_str(), &folder), 0);
    bool writing = false;
    for (const auto& held : fs::directory_iterator("/proc/" + std::to_string(save.pid()) + "/fd")) {
        struct stat file {};
        if (::stat(held.path().c_str(), &file) == 0 && S_ISREG(file.st_mode) &&
            file.st_dev == folder.st_dev && static_cast<std::size_t>(file.st_size) >= Written)
            writing = true;
    }
    EXPECT_TRUE(writing);
    save.kill();
    EXPECT_EQ(contents(), (std::map<std::string, std::string>{{"motion.avi", "old movie"}}));
}

TEST_F(LeftTemporaries, ASaveRemovesWhatAnEndedProgramLeftAndKeepsWhatARunningOneWrites) {
    // A save of this very program, in the middle of its write.
    fileCalls::withoutUnnamedFiles();
    TemporaryBeside inUse;
    ASSERT_TRUE(inUse.create(scratch.file("motion.avi")));
    fileCalls::clearFailures();
    std::fputs("half a movie", inUse.file());
    std::fflush(inUse.file());
    ASSERT_EQ(namesIn(scratch.path()).size(), 1u);
    const std::string ours = *namesIn(scratch.path()).begin();
    fs::last_write_time(scratch.file(ours), fs::file_time_type::clock::now() - 2h);

    // Another program's save in the middle of its write.
    const RunningSave running(scratch.file("walk.kfm"));
    ASSERT_TRUE(running.save);
    // Saves killed in their middle, all at once so that none clears another's leftover: one
    // as this boot of this machine left it; one as an earlier boot did, whose programs have all
    // ended; one as another machine did, on a folder both share, whose program may be
    // suspended there; and one of another user's, not ours to remove.
    std::vector<std::string> left;
    for (const std::string& name :
         leftByKilledSaves({scratch.file("a.pse"), scratch.file("b.pse"), scratch.file("c.pse"),
                            scratch.file("d.pse")}))
        left.push_back(name);
    ASSERT_EQ(left.size(), 4u);
    const std::string killed = left[0];
    const std::string earlierBoot = otherHex(left[1], 1);
    fs::rename(scratch.file(left[1]), scratch.file(earlierBoot));
    const std::string otherMachine = otherHex(left[2], 0);
    fs::rename(scratch.file(left[2]), scratch.file(otherMachine));
    const std::string otherUser = left[3];
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(scratch.file(otherUser).c_str(), 1001, 1001), 0);
    }
    // The user's own files that only look like ours.
    for (const auto& [name, bytes] :
         std::map<std::string, std::string>{{".tarvik-2024-01-15", "a day's notes"},
                                            {".tarvik-1999-12-31", "the old year"},
                                            {".tarvik-99999-1-2", "numbers"},
                                            {".tarvik-1-2-3", "pid 1 runs"},
                                            {"walk_00.pse.tmp", "kept pose"},
                                            {".tarvik-x-0-0", "x"}})
        put(name, bytes);
    std::map<std::string, std::string> kept = contents();
    kept.erase(killed);
    kept.erase(earlierBoot);
    if (!asRoot)
        kept.erase(otherUser);

    ASSERT_TRUE(writeFileWhole(scratch.file("e.pse"), "pose"));

    kept["e.pse"] = "pose";
    EXPECT_EQ(contents(), kept);
    if (asRoot) {
        EXPECT_EQ(factsOf(scratch.file(otherUser)).owner, 1001u);
    }
    // The save in the middle of its write still completes.
    EXPECT_TRUE(inUse.commit());
    EXPECT_EQ(factsOf(scratch.file("motion.avi")).bytes, "half a movie");
}

TEST_F(LeftTemporaries, ALinkNamedAsOursIsNeitherFollowedNorRemoved) {
    fs::create_directories(scratch.path() / "elsewhere");
    const std::string real = put("elsewhere/kept", "the user's");
    const std::string link = leftByAKilledSave(scratch.file("walk.pse"));
    ASSERT_NE(link, "");
    fs::remove(scratch.file(link));
    fs::create_symlink(scratch.file(real), scratch.file(link));
    ASSERT_TRUE(writeFileWhole(scratch.file("a.pse"), "pose"));
    EXPECT_TRUE(fs::is_symlink(scratch.file(link)));
    EXPECT_EQ(factsOf(scratch.file(real)).bytes, "the user's");
}
