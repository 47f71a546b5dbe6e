#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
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
    ASSERT_TRUE(writeFileWhole(path, std::string("n\0w", 3)));
    std::string bytes;
    ASSERT_TRUE(readFileWhole(path, bytes));
    EXPECT_EQ(bytes, std::string("n\0w", 3));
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
    const WriteResult missing = writeFileWhole((folder / "no" / "such.bin").string(), "x");
    EXPECT_EQ(missing.status, WriteStatus::CannotCreate);
    std::string bytes;
    ASSERT_TRUE(readFileWhole(path, bytes));
    EXPECT_EQ(bytes, "good");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST_F(AtomicFileTest, ReadingAMissingFileFails) {
    std::string bytes = "kept";
    EXPECT_FALSE(readFileWhole((folder / "none").string(), bytes));
    EXPECT_EQ(bytes, "kept");
}
