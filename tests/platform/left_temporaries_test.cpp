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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The text of one of the name's dash-separated groups after ".tarvik-".
std::string groupOf(const std::string& name, int group) {
    std::size_t start = name.find('-');
    for (int g = 0; g < group && start != std::string::npos; ++g)
        start = name.find('-', start + 1);
    return name.substr(start + 1, name.find('-', start + 1) - start - 1);
}

// A decimal number with 2^64 added: what its digits would be if it wrapped into 64 bits.
std::string pastTheLargest(std::string digits) {
    std::string added = "18446744073709551616";
    digits.insert(0, added.size() - std::min(added.size(), digits.size()), '0');
    int carry = 0;
    for (std::size_t i = added.size(); i-- > 0;) {
        const int sum = (digits[i] - '0') + (added[i] - '0') + carry;
        added[i] = static_cast<char>('0' + sum % 10);
        carry = sum / 10;
    }
    return added;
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
    // suspended there; and, run as root, one of another user's file, whose temporary had been
    // given that owner, still the saver's own to clear.
    const bool asRoot = ::geteuid() == 0;
    std::vector<std::string> targets = {scratch.file("a.pse"), scratch.file("b.pse"),
                                        scratch.file("c.pse")};
    if (asRoot) {
        targets.push_back(scratch.file(put("f.pse", "another's pose")));
        ASSERT_EQ(::chown(targets.back().c_str(), 1001, 1001), 0);
    }
    std::vector<std::string> left;
    std::string rootsOfAnothers;
    for (const std::string& name : leftByKilledSaves(targets)) {
        if (factsOf(scratch.file(name)).owner == 1001)
            rootsOfAnothers = name;
        else
            left.push_back(name);
    }
    ASSERT_EQ(left.size(), 3u);
    ASSERT_EQ(rootsOfAnothers.empty(), !asRoot);
    const std::string killed = left[0];
    const std::string earlierBoot = otherHex(left[1], 1);
    fs::rename(scratch.file(left[1]), scratch.file(earlierBoot));
    const std::string otherMachine = otherHex(left[2], 0);
    fs::rename(scratch.file(left[2]), scratch.file(otherMachine));
    // One that a killed save of another user's left, not ours to remove.
    std::string otherUser;
    if (asRoot) {
        fs::permissions(scratch.path(), fs::perms::all);
        otherUser = leftByAKilledSave(scratch.file("d.pse"), [] {
            return become(OtherUser{1001, 1001, {1001}});
        });
        fs::permissions(scratch.path(), fs::perms::owner_all | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read |
                                            fs::perms::others_exec);
        ASSERT_NE(otherUser, "");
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
    // And the user's files named as the killed save's leftover but for a dash after it, or
    // but for a start number past the largest there is, which read modulo 2^64 would be its own.
    put(killed + "-", "a dash more");
    put(withGroup(killed, 4, pastTheLargest(groupOf(killed, 4))), "a number too large");
    std::map<std::string, std::string> kept = contents();
    kept.erase(killed);
    kept.erase(earlierBoot);
    if (asRoot)
        kept.erase(rootsOfAnothers);

    ASSERT_TRUE(writeFileWhole(scratch.file("e.pse"), "pose"));

    kept["e.pse"] = "pose";
    EXPECT_EQ(contents(), kept);
    // The save in the middle of its write still completes.
    EXPECT_TRUE(inUse.commit());
    EXPECT_EQ(factsOf(scratch.file("motion.avi")).bytes, "half a movie");
}

// A save that a program of another process namespace runs (a container's, on a folder both
// share) has a number that this namespace's table of programs knows nothing of, or gives to
// another program: its temporary is not provably left, and stays.
TEST_F(LeftTemporaries, ATemporaryOfASaveInAnotherProcessNamespaceStays) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a namespace of its own takes root";
    const std::set<std::string> before = namesIn(scratch.path());
    const std::string target = scratch.file("walk.kfm");
    StoppedSave save([&](const StoppedSave::Middle& middle) {
        if (::unshare(CLONE_NEWPID | CLONE_NEWNS) != 0)
            return;
        const pid_t inner = ::fork();
        if (inner == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // Its own table of programs, where it is program 1.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("proc", "/proc", "proc", 0, nullptr) != 0)
                ::_exit(5);
            fileCalls::withoutUnnamedFiles();
            TemporaryBeside file;
            if (!file.create(target))
                ::_exit(6);
            std::fputs("half a save", file.file());
            std::fflush(file.file());
            middle();
        }
        int status = 0;
        ::waitpid(inner, &status, 0);
    });
    if (!save.inTheMiddle())
        GTEST_SKIP() << "no process namespace of its own here";
    std::vector<std::string> written;
    for (const std::string& name : namesIn(scratch.path()))
        if (!before.count(name))
            written.push_back(name);
    ASSERT_EQ(written.size(), 1u);
    ASSERT_TRUE(writeFileWhole(scratch.file("e.pse"), "pose"));
    EXPECT_EQ(factsOf(scratch.file(written[0])).bytes, "half a save");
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
