// A save leaves the user the file they had, with new bytes: its mode, owner, group, extended
// attributes (an ACL among them) and its other names stay, whoever saves it, root or a user who
// may write it; where the new file could not take them it is written in place, its old bytes
// kept beside it until the new ones are on disk and put back when the write fails.
#include "platform/FileCalls.h"
#include "platform/SaveReport.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/ChildProcess.h"
#include "support/FileFacts.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchFolder.h"
#include "support/StoppedSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr uid_t Owner = 1001;
constexpr uid_t Member = 1002; // another member of the owner's group
constexpr uid_t Reader = 1003; // named in the ACL
constexpr gid_t Team = 2000;

const OtherUser TheOwner{Owner, Owner, {Owner}};
const OtherUser AMember{Member, Member, {Member, Team}};

struct Place {
    uid_t owner;
    gid_t group;
    mode_t mode;
};

struct KeptCase {
    const char* name;
    Place folder;
    Place file;
    bool attributes;                // a note of the user's and an ACL that lets one more user read
    bool secondName;                // a hard link beside it
    std::optional<OtherUser> saver; // none: root
};

const KeptCase Cases[] = {
    {"RootSavesAnotherUsersGroupFile", {0, 0, 0755}, {Owner, Team, 0664}, false, false, {}},
    {"AGroupMemberSavesAnotherMembersFile",
     {Owner, Team, 02775},
     {Owner, Team, 0664},
     false,
     false,
     AMember},
    {"AGroupMemberSavesInAStickyFolder", {0, 0, 01777}, {Owner, Team, 0666}, false, false, AMember},
    {"RootSavesAFileWithAttributes", {0, 0, 0755}, {0, 0, 0640}, true, false, {}},
    {"TheOwnerSavesAFileWithAttributes",
     {Owner, Owner, 0755},
     {Owner, Owner, 0640},
     true,
     false,
     TheOwner},
    {"RootSavesAFileWithASecondName", {0, 0, 0755}, {0, 0, 0644}, false, true, {}},
    {"TheOwnerSavesAFileWithASecondName",
     {Owner, Owner, 0755},
     {Owner, Owner, 0644},
     false,
     true,
     TheOwner},
    {"RootSavesAnotherUsersPrivateFileWithEverything",
     {Owner, Team, 0750},
     {Owner, Team, 0600},
     true,
     true,
     {}},
    {"AGroupMemberSavesAFileWithEverything",
     {Owner, Team, 02770},
     {Owner, Team, 0660},
     true,
     true,
     AMember},
    {"TheOwnerSavesAPrivateFile",
     {Owner, Owner, 0700},
     {Owner, Owner, 0600},
     false,
     false,
     TheOwner},
};

void PrintTo(const KeptCase& c, std::ostream* out) {
    *out << c.name;
}

// How the new bytes go: in one piece, or streamed as the movie and the archives write them.
enum class Writing { Whole, Streamed };

WriteResult save(Writing writing, const std::string& path, const std::string& bytes) {
    if (writing == Writing::Whole)
        return writeFileWhole(path, bytes);
    TemporaryBeside file;
    if (WriteResult created = file.create(path); !created)
        return created;
    for (std::size_t at = 0; at < bytes.size(); at += 1000)
        std::fwrite(bytes.data() + at, 1, std::min<std::size_t>(1000, bytes.size() - at),
                    file.file());
    return file.commit();
}

class KeptFile : public ::testing::TestWithParam<std::tuple<KeptCase, Writing>> {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "the users of these files are made by root";
        fs::create_directories(folder);
        target = (folder / "walk.pse").string();
        second = (folder / "walk copy.pse").string();
        ASSERT_TRUE(writeFileWhole(target, std::string(20000, 'o')));
    }
    void TearDown() override { fileCalls::clearFailures(); }

    // Gives the folder and the file the case's owners, modes, attributes and names.
    void arrange(const KeptCase& c) {
        ASSERT_EQ(::chown(target.c_str(), c.file.owner, c.file.group), 0);
        ASSERT_EQ(::chmod(target.c_str(), c.file.mode), 0);
        if (c.attributes) {
            const std::string note = "recorded on the robot";
            ASSERT_EQ(::setxattr(target.c_str(), "user.origin", note.data(), note.size(), 0), 0);
            const std::string acl = accessAcl(6, Reader, 4, c.file.mode >> 3 & 7, 6, 0);
            ASSERT_EQ(
                ::setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0),
                0);
        }
        if (c.secondName) {
            ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
        }
        ASSERT_EQ(::chown(folder.c_str(), c.folder.owner, c.folder.group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folder.mode), 0);
    }

    ScratchFolder scratch;
    const fs::path folder = scratch.path() / "shared";
    std::string target;
    std::string second;
};

} // namespace

TEST_P(KeptFile, TheSavedFileIsTheFileTheUserHadWithTheNewBytes) {
    const auto& [c, writing] = GetParam();
    arrange(c);
    FileFacts expected = factsOf(target);
    expected.bytes = std::string(30000, 'n');
    const std::set<std::string> names = namesIn(folder);
    const std::string told = inChild(
        [&] {
            const WriteResult written = save(writing, target, expected.bytes);
            return written ? std::string("saved") : written.error;
        },
        [&] { return !c.saver || become(*c.saver); });
    EXPECT_EQ(told, "saved");
    EXPECT_EQ(factsOf(target), expected);
    if (c.secondName) {
        EXPECT_EQ(factsOf(second), expected);
        EXPECT_TRUE(fs::equivalent(target, second));
    }
    EXPECT_EQ(namesIn(folder), names);
}

INSTANTIATE_TEST_SUITE_P(Owners, KeptFile,
                         ::testing::Combine(::testing::ValuesIn(Cases),
                                            ::testing::Values(Writing::Whole, Writing::Streamed)),
                         [](const ::testing::TestParamInfo<std::tuple<KeptCase, Writing>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Writing::Whole ? "_Whole"
                                                                               : "_Streamed");
                         });

namespace {

// A file with a second name, which a save writes in place, failed at each of its calls in turn.
class InPlaceFault : public ::testing::TestWithParam<FileCall> {
protected:
    void TearDown() override { fileCalls::clearFailures(); }

    ScratchFolder scratch;
    const std::string target = scratch.file("walk.pse");
    const std::string second = scratch.file("walk copy.pse");
};

} // namespace

TEST_P(InPlaceFault, AFailedStepPutsTheOldBytesBackUnderBothNames) {
    const std::string old(70000, 'o');
    const std::string replacement(300000, 'n');
    ASSERT_TRUE(writeFileWhole(target, old));
    ASSERT_EQ(::link(target.c_str(), second.c_str()), 0);
    fileCalls::resetCounts();
    ASSERT_TRUE(writeFileWhole(target, replacement));
    const int calls = fileCalls::countOf(GetParam());
    for (int nth = 1; nth <= calls; ++nth) {
        SCOPED_TRACE("failing call " + std::to_string(nth) + " of " + std::to_string(calls));
        ASSERT_TRUE(writeFileWhole(target, old));
        fileCalls::failNth(GetParam(), nth, ENOSPC);
        const WriteResult written = writeFileWhole(target, replacement);
        fileCalls::clearFailures();
        const FileFacts after = factsOf(target);
        EXPECT_EQ(factsOf(second), after);
        EXPECT_EQ(after.names, 2u);
        if (after.bytes == replacement) {
            EXPECT_TRUE(written) << written.error;
        } else {
            EXPECT_TRUE(after.bytes == old) << "neither old nor new: " << after;
            EXPECT_FALSE(written);
            EXPECT_EQ(written.error, std::strerror(ENOSPC));
        }
        EXPECT_EQ(namesIn(scratch.path()), (std::set<std::string>{"walk.pse", "walk copy.pse"}));
    }
}

INSTANTIATE_TEST_SUITE_P(EachStep, InPlaceFault, ::testing::ValuesIn(EveryFileCall),
                         [](const ::testing::TestParamInfo<FileCall>& step) {
                             return std::string(nameOf(step.param));
                         });

namespace {

// The owner of the file, a member of its group as owners are.
const OtherUser TheOwnerInTheTeam{Owner, Team, {Owner, Team}};

// The names in the folder that a save left beside the file.
std::vector<std::string> leftBeside(const fs::path& folder) {
    std::vector<std::string> left;
    for (const std::string& name : namesIn(folder))
        if (name != "walk.pse")
            left.push_back((folder / name).string());
    return left;
}

// What a save of the bytes tells the user, a line each box.
std::string toldOfSaving(const std::string& target, const std::string& bytes) {
    RecordingPrompter prompter;
    tellWrite(prompter, target, writeFileWhole(target, bytes), "Can't open file: " + target,
              MessageIcon::Warning);
    std::string text;
    for (const std::string& line : prompter.texts())
        text += line + "\n";
    return text;
}

// What `user` reads of the file: its bytes, or why not.
std::string readAs(const OtherUser& user, const std::string& path) {
    return inChild(
        [&] {
            std::string bytes;
            return readFileWhole(path, bytes) ? bytes : std::string("can't read it");
        },
        [&] { return become(user); });
}

} // namespace

// A member of the file's group saves another user's file, in place, and is killed with -9 after
// each call of the save in turn: whatever the file holds then, its old bytes are whole beside
// it where the file's owner can read them, in the file's group or not, and the next save of the
// file says where they are.
TEST(InPlaceSave, KilledAtEachStepItLeavesTheOldBytesWhereTheOwnerReadsThemAndTellsThem) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the users of these files are made by root";
    ScratchFolder scratch;
    const fs::path folder = scratch.path() / "shared";
    fs::create_directories(folder);
    const std::string target = (folder / "walk.pse").string();
    const std::string old(100000, 'o');
    const std::string replacement(300000, 'n');
    const auto arrange = [&] {
        for (const std::string& left : leftBeside(folder))
            fs::remove(left);
        ASSERT_TRUE(writeFileWhole(target, old));
        ASSERT_EQ(::chown(target.c_str(), Owner, Team), 0);
        ASSERT_EQ(::chmod(target.c_str(), 0660), 0);
    };
    ASSERT_EQ(::chown(folder.c_str(), Owner, Team), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02770), 0);
    arrange();
    // The calls of the whole save, as the member makes them.
    const std::string counted = inChild(
        [&] {
            fileCalls::resetCounts();
            if (!writeFileWhole(target, replacement))
                return std::string("not saved");
            std::string counts;
            for (const FileCall call : EveryFileCall)
                counts += std::to_string(fileCalls::countOf(call)) + " ";
            return counts;
        },
        [] { return become(AMember); });
    ASSERT_NE(counted, "not saved");
    std::istringstream counts(counted);
    for (const FileCall call : EveryFileCall) {
        int calls = 0;
        counts >> calls;
        for (int nth = 1; nth <= calls; ++nth) {
            SCOPED_TRACE(std::string("killed after ") + nameOf(call) + " " + std::to_string(nth));
            arrange();
            StoppedSave save(
                [&](const StoppedSave::Middle& middle) {
                    int seen = 0;
                    fileCalls::watch([&](FileCall made) {
                        if (made == call && ++seen == nth)
                            middle();
                    });
                    writeFileWhole(target, replacement);
                },
                [] { return become(AMember); });
            ASSERT_TRUE(save.inTheMiddle());
            save.kill();
            const std::vector<std::string> left = leftBeside(folder);
            ASSERT_LE(left.size(), 1u);
            if (left.empty()) {
                EXPECT_TRUE(factsOf(target).bytes == old || factsOf(target).bytes == replacement);
                continue;
            }
            EXPECT_TRUE(readAs(TheOwnerInTheTeam, left[0]) == old) << "as the owner";
            EXPECT_TRUE(readAs(TheOwner, left[0]) == old) << "as the owner, not in the group";
            // The next save tells where the old bytes are, and leaves them.
            const std::string told = inChild([&] { return toldOfSaving(target, replacement); },
                                             [] { return become(AMember); });
            EXPECT_EQ(told, "A save of " + target + " was cut short: the file's old content is " +
                                "kept in " + left[0] + ".\n");
            EXPECT_TRUE(factsOf(left[0]).bytes == old);
        }
    }
}

// The folder closes to the user while a save writes a file in place: the new bytes are saved,
// and the old ones, which can't then be removed, are told with where they stay.
TEST(InPlaceSave, OldBytesThatCantBeRemovedAfterAGoodSaveAreTold) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the saver is a user whose folder closes to them";
    ScratchFolder scratch;
    const fs::path folder = scratch.path() / "own";
    fs::create_directories(folder);
    const std::string target = (folder / "walk.pse").string();
    ASSERT_TRUE(writeFileWhole(target, "old pose"));
    ASSERT_EQ(::link(target.c_str(), (folder / "walk copy.pse").c_str()), 0);
    for (const auto& entry : fs::directory_iterator(folder))
        ASSERT_EQ(::chown(entry.path().c_str(), Owner, Owner), 0);
    ASSERT_EQ(::chown(folder.c_str(), Owner, Owner), 0);
    const std::string told = inChild(
        [&] {
            // Once the old bytes are beside the file and it is emptied.
            fileCalls::watch([&](FileCall made) {
                if (made == FileCall::Truncate)
                    ::chmod(folder.c_str(), 0555);
            });
            return toldOfSaving(target, "new pose");
        },
        [] { return become(TheOwner); });
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    const std::vector<std::string> left = leftBeside(folder);
    ASSERT_EQ(left.size(), 2u); // the second name and the old bytes
    const std::string kept = left[0].ends_with(".old") ? left[0] : left[1];
    EXPECT_EQ(factsOf(target).bytes, "new pose");
    EXPECT_EQ(factsOf(kept).bytes, "old pose");
    EXPECT_EQ(told, "Saved " + target + ", but its old content could not be removed from " + kept +
                        ": " + std::strerror(EACCES) + "\n");
}

// With the system's temporary folder a private one (TMPDIR), the folder a test works in is still
// one the users it becomes can reach.
TEST(ScratchFolderOfATest, IsReachedByTheOtherUsersWhenTheTemporaryFolderIsPrivate) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the other user is made by root";
    ScratchFolder outer;
    const fs::path closed = outer.path() / "private";
    fs::create_directories(closed);
    ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
    const char* const was = std::getenv("TMPDIR");
    const std::string kept = was ? was : "";
    ::setenv("TMPDIR", closed.c_str(), 1);
    {
        ScratchFolder scratch;
        const std::string file = scratch.file("walk.pse");
        ASSERT_TRUE(writeFileWhole(file, "pose"));
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        EXPECT_EQ(readAs(TheOwner, file), "pose");
    }
    if (was)
        ::setenv("TMPDIR", kept.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// A member of the group cuts short a save of the owner's file, which an ACL lets one more user
// read: the old bytes are read by the owner, who is not in the group, and by that user, and by
// no one the file is closed to.
TEST(InPlaceSave, TheOldBytesOfACutShortSaveAreReadByWhoeverReadsTheFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the users of these files are made by root";
    ScratchFolder scratch;
    const fs::path folder = scratch.path() / "shared";
    fs::create_directories(folder);
    const std::string target = (folder / "walk.pse").string();
    const std::string old = "old pose";
    ASSERT_TRUE(writeFileWhole(target, old));
    ASSERT_EQ(::chown(target.c_str(), Owner, Team), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0660), 0);
    const std::string acl = accessAcl(6, Reader, 4, 6, 6, 0);
    ASSERT_EQ(::setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
    ASSERT_EQ(::chown(folder.c_str(), Owner, Team), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 02775), 0);
    const std::unique_ptr<StoppedSave> save =
        stoppedSave::namedSaveOf(target, [] { return become(AMember); });
    ASSERT_TRUE(save);
    save->kill();
    const std::vector<std::string> left = leftBeside(folder);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(readAs(TheOwner, left[0]), old);
    EXPECT_EQ(readAs({Reader, Reader, {Reader}}, left[0]), old);
    EXPECT_EQ(readAs({1004, 1004, {1004}}, left[0]), "can't read it");
    EXPECT_EQ(readAs({1004, 1004, {1004}}, target), "can't read it");
}
