/*
 * Checks the path helpers on hand-picked strings: splitting on slash or backslash, taking names
 * and extensions, turning the stored backslash form into the native slash form and back, and
 * joining folders.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

TEST(Paths, SplitsOnEitherSeparator) {
    EXPECT_EQ(folderOf("C:\\motions\\walk.kfm"), "C:\\motions");
    EXPECT_EQ(folderOf("/home/u/walk.kfm"), "/home/u");
    EXPECT_EQ(folderOf("walk.kfm"), "");
    EXPECT_EQ(folderWithSeparator("\\Pse\\a.pse"), "\\Pse\\");
    EXPECT_EQ(fileNameOf("/a\\b/c.pse"), "c.pse");
    EXPECT_EQ(fileNameOf("dir/"), "");
}

TEST(Paths, NamesAndExtensions) {
    // A dot in a folder name is not an extension; the base name ends at the first dot, the
    // extension starts at the last.
    EXPECT_EQ(extensionOf("/x.y/walk.old.PSE"), ".PSE");
    EXPECT_EQ(extensionOf("/x.y/README"), "");
    EXPECT_EQ(baseNameOf("/m/walk.old.pse"), "walk");
    EXPECT_EQ(toLowerAscii(".KFM"), ".kfm");
}

TEST(Paths, StoredAndNativeForms) {
    EXPECT_EQ(storedToNative("\\motion\\Pse\\a_01.pse"), "/motion/Pse/a_01.pse");
    EXPECT_EQ(nativeToStored("/motion/Pse/a_01.pse"), "\\motion\\Pse\\a_01.pse");
    // Joining keeps one separator where both sides bring one.
    EXPECT_EQ(joinPath("/opt/tarvik/", "/data"), "/opt/tarvik/data");
    EXPECT_EQ(joinPath("", "a.pse"), "a.pse");
    EXPECT_EQ(dataFolderOf("/opt/tarvik"), "/opt/tarvik/data");
}
