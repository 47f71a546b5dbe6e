/*
 * Checks the whole-file write and read helpers. A write replaces its target through a temporary
 * beside the final file, leaves nothing else in the folder, follows chains of symbolic links to
 * the last file, and keeps an existing file's mode. A failing write reports a status and a reason
 * while the old content stays. Reads fail without touching the caller's string when the path is
 * missing or is not a regular file. Each test gets its own folder under the system temp directory,
 * made in SetUp and removed in TearDown.
 */
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The run's random seed and the test name make the folder distinct per test, and removing
        // it first clears anything a run that never reached TearDown left behind.
        folder =
            fs::temp_directory_path() /
            ("tarvik-atomic-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(AtomicFileTest, ReplacesTheTargetAndLeavesNoTemporary) {
    const std::string path = (folder / "out.bin").string();
    ASSERT_TRUE(writeFileWhole(path, std::string("old", 3)));
    // The three bytes hold a zero in the middle, so an equal read-back shows the write honours the
    // given length instead of stopping at the zero.
    ASSERT_TRUE(writeFileWhole(path, std::string("n\0w", 3)));
    std::string bytes;
    ASSERT_TRUE(readFileWhole(path, bytes));
    EXPECT_EQ(bytes, std::string("n\0w", 3));
    // A single entry means the temporary was renamed onto out.bin and nothing was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFile) {
    const std::string path = (folder / "out.bin").string();
    ASSERT_TRUE(writeFileWhole(path, "good"));
    // A folder cannot be replaced by a file.
    fs::create_directories(folder / "sub");
    const WriteResult intoFolder = writeFileWhole((folder / "sub").string(), "x");
    EXPECT_EQ(intoFolder.status, WriteStatus::CannotWrite);
    EXPECT_FALSE(intoFolder.error.empty());
    // Here the parent folder is absent, so nothing can be created at all, and the status is
    // CannotCreate rather than the CannotWrite of the folder case.
    const WriteResult missing = writeFileWhole((folder / "no" / "such.bin").string(), "x");
    EXPECT_EQ(missing.status, WriteStatus::CannotCreate);
    std::string bytes;
    ASSERT_TRUE(readFileWhole(path, bytes));
    EXPECT_EQ(bytes, "good");
    // The two entries are out.bin and sub, so neither failed write left a temporary behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(AtomicFileTest, ReadingAMissingFileFails) {
    // A failed read must leave the output string as it was.
    std::string bytes = "kept";
    EXPECT_FALSE(readFileWhole((folder / "none").string(), bytes));
    EXPECT_EQ(bytes, "kept");
}

TEST_F(AtomicFileTest, WritingThroughALinkReplacesTheFileItPointsTo) {
    fs::create_directories(folder / "card");
    ASSERT_TRUE(writeFileWhole((folder / "card" / "a.mtn").string(), "old"));
    // The link's target is relative and resolves against the link's own folder, so the write has
    // to resolve it that way too.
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

TEST_F(AtomicFileTest, ALinkToALinkReachesTheLastFile) {
    ASSERT_TRUE(writeFileWhole((folder / "real").string(), "old"));
    fs::create_symlink(folder / "real", folder / "middle");
    // first points to middle by a relative name and middle points to real by an absolute path.
    // Both links must survive as links.
    fs::create_symlink("middle", folder / "first");
    ASSERT_TRUE(writeFileWhole((folder / "first").string(), "new"));
    std::string bytes;
    ASSERT_TRUE(readFileWhole((folder / "real").string(), bytes));
    EXPECT_EQ(bytes, "new");
    EXPECT_TRUE(fs::is_symlink(folder / "first"));
    EXPECT_TRUE(fs::is_symlink(folder / "middle"));
}

TEST_F(AtomicFileTest, AnExistingFileKeepsItsMode) {
    const fs::path path = folder / "own.pse";
    ASSERT_TRUE(writeFileWhole(path.string(), "old"));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(writeFileWhole(path.string(), "new"));
    // The mask keeps only the permission bits, so the check sees exactly the 0600 mode set before
    // the second write.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AtomicFileTest, OnlyRegularFilesAreReadAndTheOthersSaySo) {
    const std::string fifo = (folder / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A device that never ends and a fifo nobody writes to: neither is waited on.
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        std::string bytes = "kept";
        const std::error_code error = readFileWholeWithReason(path, bytes);
        EXPECT_EQ(error.message(), "Not a regular file") << path;
        EXPECT_EQ(bytes, "kept");
    }
    std::string bytes;
    // A directory gets its own errc value, not the not-a-regular-file reason.
    EXPECT_EQ(readFileWholeWithReason(folder.string(), bytes), std::errc::is_a_directory);
}

TEST_F(AtomicFileTest, AskingWhetherAFifoOpensDoesNotWait) {
    const std::string fifo = (folder / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Under POSIX, opening a fifo for reading blocks until a writer appears, so getting true back
    // here shows the check does not wait for one.
    EXPECT_TRUE(opensForReading(fifo));
    EXPECT_FALSE(opensForReading((folder / "none").string()));
}
