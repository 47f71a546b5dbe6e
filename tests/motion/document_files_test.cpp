// What the document's saves and exports leave on disk: links kept, modes kept, values as read.
#include "DocumentFixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST_F(Document, ExportThroughALinkUpdatesTheFileItNames) {
    twoKeyframes();
    fs::create_directories(folder / "card");
    put("card/a.mtn", "old");
    fs::create_symlink(fs::path("card") / "a.mtn", folder / "link_out");
    doc.WriteMtnHead(file("link_out"));
    EXPECT_TRUE(prompter.texts().empty());
    EXPECT_TRUE(fs::is_symlink(folder / "link_out"));
    EXPECT_EQ(contents(file("card/a.mtn")).size(), 224u);
}

TEST_F(Document, SavePseKeepsTheModeOfThePoseItReplaces) {
    const std::string path = put("own.pse", "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    prompter.files = {path};
    doc.OnFileSavePse();
    EXPECT_EQ(contents(path).substr(0, 14), "#VELDKPF V1.2\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}
