#include "platform/FileCalls.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

class WholeFileTest : public ::testing::Test {
protected:
    ScratchFolder scratch;
    const fs::path& folder = scratch.path();
};

TEST_F(WholeFileTest, ReplacesTheTargetAndLeavesNoTemporary) {
    const std::string path = (folder / "out.bin").string();
    ASSERT_TRUE(writeFileWhole(path, std::string("old", 3)));
    ASSERT_TRUE(writeFileWhole(path, std::string("n\0w", 3)));
    std::string bytes;
    ASSERT_TRUE(readFileWhole(path, bytes));
    EXPECT_EQ(bytes, std::string("n\0w", 3));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(WholeFileTest, AFailedWriteKeepsTheOldFile) {
    const std::string path = (folder / "out.bin").string();
    ASSERT_TRUE(writeFileWhole(path, "good"));
    // A folder cannot be replaced by a file: refused before anything is created.
    fs::create_directories(folder / "sub");
    const WriteResult intoFolder = writeFileWhole((folder / "sub").string(), "x");
    EXPECT_EQ(intoFolder.status, WriteStatus::CannotCreate);
    EXPECT_EQ(intoFolder.error, std::strerror(EISDIR));
    const WriteResult missing = writeFileWhole((folder / "no" / "such.bin").string(), "x");
    EXPECT_EQ(missing.status, WriteStatus::CannotCreate);
    std::string bytes;
    ASSERT_TRUE(readFileWhole(path, bytes));
    EXPECT_EQ(bytes, "good");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(WholeFileTest, ReadingAMissingFileFails) {
    std::string bytes = "kept";
    EXPECT_FALSE(readFileWhole((folder / "none").string(), bytes));
    EXPECT_EQ(bytes, "kept");
}

TEST_F(WholeFileTest, WritingThroughALinkReplacesTheFileItPointsTo) {
    fs::create_directories(folder / "card");
    ASSERT_TRUE(writeFileWhole((folder / "card" / "a.mtn").string(), "old"));
    fs::create_symlink(fs::path("card") / "a.mtn", folder / "link_out");
    ASSERT_TRUE(writeFileWhole((folder / "link_out").string(), "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "link_out"));
    std::string bytes;
    ASSERT_TRUE(readFileWhole((folder / "card" / "a.mtn").string(), bytes));
    EXPECT_EQ(bytes, "new");
    // The temporary was made beside the real file and is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "card"), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(WholeFileTest, ALinkToALinkReachesTheLastFile) {
    ASSERT_TRUE(writeFileWhole((folder / "real").string(), "old"));
    fs::create_symlink(folder / "real", folder / "middle");
    fs::create_symlink("middle", folder / "first");
    ASSERT_TRUE(writeFileWhole((folder / "first").string(), "new"));
    std::string bytes;
    ASSERT_TRUE(readFileWhole((folder / "real").string(), bytes));
    EXPECT_EQ(bytes, "new");
    EXPECT_TRUE(fs::is_symlink(folder / "first"));
    EXPECT_TRUE(fs::is_symlink(folder / "middle"));
}

TEST_F(WholeFileTest, AnExistingFileKeepsItsMode) {
    const fs::path path = folder / "own.pse";
    ASSERT_TRUE(writeFileWhole(path.string(), "old"));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(writeFileWhole(path.string(), "new"));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(WholeFileTest, OnlyRegularFilesAreReadAndTheOthersSaySo) {
    const std::string fifo = (folder / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A program's socket, which no open reaches.
    const std::string socket = (folder / "robot.sock").string();
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A device that never ends and a fifo nobody writes to: neither is waited on.
    for (const std::string& path : {fifo, std::string("/dev/zero"), socket}) {
        std::string bytes = "kept";
        const std::error_code error = readFileWholeWithReason(path, bytes);
        EXPECT_EQ(error.message(), "Not a regular file") << path;
        EXPECT_EQ(bytes, "kept");
    }
    ::close(listening);
    std::string bytes;
    EXPECT_EQ(readFileWholeWithReason(folder.string(), bytes), std::errc::is_a_directory);
}

TEST_F(WholeFileTest, AskingWhetherAFifoOpensDoesNotWait) {
    const std::string fifo = (folder / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(opensForReading(fifo));
    EXPECT_FALSE(opensForReading((folder / "none").string()));
}
// A failure at any step of a whole write, as a full disk or a broken device gives it: the old
// file stays byte for byte, nothing is left beside it, and the system's reason is reported.
class WholeWriteFaultTest : public WholeFileTest, public ::testing::WithParamInterface<FileCall> {
protected:
    void TearDown() override { fileCalls::clearFailures(); }
};

TEST_P(WholeWriteFaultTest, EveryFailedStepKeepsTheOldFileAndIsReported) {
    const std::string path = (folder / "motion.kfm").string();
    const std::string old(70000, 'o');
    // Several buffers' worth, so that writes fail in the middle and in the last flush.
    const std::string replacement(300000, 'n');
    ASSERT_TRUE(writeFileWhole(path, old));
    fileCalls::resetCounts();
    ASSERT_TRUE(writeFileWhole(path, replacement));
    const int calls = fileCalls::countOf(GetParam());
    ASSERT_TRUE(writeFileWhole(path, old));
    for (int nth = 1; nth <= calls; ++nth) {
        SCOPED_TRACE("failing call " + std::to_string(nth) + " of " + std::to_string(calls));
        fileCalls::failNth(GetParam(), nth, ENOSPC);
        const WriteResult written = writeFileWhole(path, replacement);
        fileCalls::clearFailures();
        // Once renamed, the new file is in place and the save is done; only its folder's
        // sync failed, which is a warning.
        const bool renamed = GetParam() == FileCall::SyncFolder;
        EXPECT_EQ(static_cast<bool>(written), renamed);
        EXPECT_EQ(renamed ? written.notYetSafe : written.error, std::strerror(ENOSPC));
        EXPECT_EQ(renamed ? written.error : written.notYetSafe, "");
        std::string bytes;
        ASSERT_TRUE(readFileWhole(path, bytes));
        EXPECT_EQ(bytes, renamed ? replacement : old);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
        ASSERT_TRUE(writeFileWhole(path, old));
    }
}

std::string stepName(const ::testing::TestParamInfo<FileCall>& step) {
    return nameOf(step.param);
}

INSTANTIATE_TEST_SUITE_P(EachStep, WholeWriteFaultTest, ::testing::ValuesIn(EveryFileCall),
                         stepName);

TEST_F(WholeFileTest, ASaveSyncsTheFileBeforeTheRenameAndTheFolderAfter) {
    fileCalls::resetCounts();
    ASSERT_TRUE(writeFileWhole((folder / "a.pse").string(), "pose"));
    EXPECT_EQ(fileCalls::countOf(FileCall::Sync), 1);
    EXPECT_EQ(fileCalls::countOf(FileCall::Rename), 1);
    EXPECT_EQ(fileCalls::countOf(FileCall::SyncFolder), 1);
    // A failed sync of the file fails the save before the rename.
    fileCalls::failNth(FileCall::Sync, 1, EIO);
    EXPECT_FALSE(writeFileWhole((folder / "a.pse").string(), "other"));
    fileCalls::clearFailures();
    std::string bytes;
    ASSERT_TRUE(readFileWhole((folder / "a.pse").string(), bytes));
    EXPECT_EQ(bytes, "pose");
}

// Any name the file system takes saves: up to its limit of 255 bytes.
class LongNameTest : public WholeFileTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(LongNameTest, ANameTheFolderTakesSaves) {
    const std::string name = std::string(GetParam() - 4, 'w') + ".pse";
    const std::string path = (folder / name).string();
    ASSERT_TRUE(writeFileWhole(path, "old"));
    const WriteResult written = writeFileWhole(path, "new");
    EXPECT_TRUE(written) << written.error;
    std::string bytes;
    ASSERT_TRUE(readFileWhole(path, bytes));
    EXPECT_EQ(bytes, "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(NameLengths, LongNameTest, ::testing::Values(238, 250, 255));

TEST_F(WholeFileTest, AFileLargerThanAnyOfItsKindIsRefusedUnreadAndOneAsLargeIsRead) {
    const std::string path = (folder / "x.pse").string();
    const std::uint64_t largest = largestFileOf(FileKind::Pose);
    EXPECT_EQ(largest, 1024u * 1024u);
    ASSERT_TRUE(writeFileWhole(path, std::string(largest, 'p')));
    std::string bytes = "kept";
    ASSERT_FALSE(readFileWholeWithReason(path, bytes, FileKind::Pose));
    EXPECT_EQ(bytes.size(), largest);
    ASSERT_TRUE(writeFileWhole(path, std::string(largest + 1, 'p')));
    bytes = "kept";
    const std::error_code error = readFileWholeWithReason(path, bytes, FileKind::Pose);
    EXPECT_EQ(error, std::errc::file_too_large);
    EXPECT_EQ(bytes, "kept");
    EXPECT_EQ(unreadFileMessage(path, FileKind::Pose, error, "Can't open file: " + path),
              "The file " + path + " is too large to be a pose file.");
    // A file of no kind of ours is read whatever its size.
    EXPECT_FALSE(readFileWholeWithReason(path, bytes));
    EXPECT_EQ(bytes.size(), largest + 1);
}

// A file that another is mounted over (a bind mount of one file, as a container is given a
// file of its host's) can't be renamed over: it is written in place, the file it shows too.
TEST_F(WholeFileTest, AFileMountedOverAnotherIsWrittenInPlace) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting takes root";
    const std::string shown = (folder / "walk.pse").string();
    const std::string host = (folder / "host.pse").string();
    ASSERT_TRUE(writeFileWhole(shown, "under the mount"));
    ASSERT_TRUE(writeFileWhole(host, "old"));
    if (::mount(host.c_str(), shown.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
    const WriteResult written = writeFileWhole(shown, "new pose");
    std::string seen, hosted;
    readFileWhole(shown, seen);
    ::umount2(shown.c_str(), MNT_DETACH);
    readFileWhole(host, hosted);
    EXPECT_TRUE(written) << written.error;
    EXPECT_EQ(seen, "new pose");
    EXPECT_EQ(hosted, "new pose");
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"walk.pse", "host.pse"}));
}
