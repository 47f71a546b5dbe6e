// Folder listings of the batch tools: name order, links to folders followed, loops seen.
#include "platform/FolderWalk.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Marks folders with a trailing "/", so a single list comparison checks each entry's name and its
// kind together.
std::vector<std::string> names(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> out;
    for (const FolderEntry& entry : entries)
        out.push_back(entry.name + (entry.isDirectory ? "/" : ""));
    return out;
}

} // namespace

TEST(FolderWalk, ListsEntriesByNameWithoutTheDotEntries) {
    ScratchFolder scratch;
    std::ofstream(scratch.file("b.kfm")) << "1";
    std::ofstream(scratch.file("A.KFM")) << "1";
    fs::create_directory(scratch.path() / "sub");
    fs::create_directory_symlink("sub", scratch.path() / "link");
    const auto entries = listFolder(scratch.path().string());
    ASSERT_TRUE(entries);
    // "link" is listed with a "/", so a symbolic link to a folder counts as a folder; "." and ".."
    // never appear.
    EXPECT_EQ(names(*entries), (std::vector<std::string>{"A.KFM", "b.kfm", "link/", "sub/"}));
}

TEST(FolderWalk, AFolderThatCannotBeListedGivesNothing) {
    ScratchFolder scratch;
    // A path that does not exist and a plain file each give an empty result.
    EXPECT_FALSE(listFolder(scratch.file("missing")));
    std::ofstream(scratch.file("plain")) << "x";
    EXPECT_FALSE(listFolder(scratch.file("plain")));
}

TEST(FolderWalk, ExtensionsCompareWithoutCase) {
    EXPECT_TRUE(hasExtension("WALK.KFM", ".kfm"));
    EXPECT_TRUE(hasExtension("walk.Kfm", ".kfm"));
    // Only the last extension counts, and a name with no dot has no extension.
    EXPECT_FALSE(hasExtension("walk.kfm.bak", ".kfm"));
    EXPECT_FALSE(hasExtension("kfm", ".kfm"));
}

TEST(FolderWalk, TrailingSeparatorsGoButTheRootStays) {
    EXPECT_EQ(withoutTrailingSeparator("/a/b//"), "/a/b");
    EXPECT_EQ(withoutTrailingSeparator("/a/b"), "/a/b");
    // Trailing separators are stripped, but a bare "/" is kept, since stripping it would leave
    // nothing.
    EXPECT_EQ(withoutTrailingSeparator("/"), "/");
}

TEST(FolderWalk, AFolderIsVisitedOnceByAnyOfItsNames) {
    ScratchFolder scratch;
    fs::create_directory(scratch.path() / "sub");
    // "sub/up" links back to the scratch folder itself, so walking through it would loop forever.
    fs::create_directory_symlink("..", scratch.path() / "sub" / "up");
    FolderVisits visits;
    EXPECT_TRUE(visits.firstVisit(scratch.path().string()));
    EXPECT_TRUE(visits.firstVisit(scratch.file("sub")));
    // Reached through the link, the scratch folder is recognised as already visited, and so is
    // "sub" under another spelling.
    EXPECT_FALSE(visits.firstVisit(scratch.file("sub/up")));
    EXPECT_FALSE(visits.firstVisit(scratch.file("sub/../sub/")));
}
