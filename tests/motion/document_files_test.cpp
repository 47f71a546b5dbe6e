// What the document's saves and exports leave on disk: links kept, modes kept, values as read.
#include "DocumentFixture.h"

#include "platform/Paths.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST_F(Document, ExportThroughALinkUpdatesTheFileItNames) {
    twoKeyframes();
    fs::create_directories(folder / "card");
    put("card/a.mtn", "old");
    // The link's relative target resolves inside folder. WriteMtnHead must write through it,
    // replacing "old" with the 224-byte head, and leave link_out a link rather than a regular
    // file.
    fs::create_symlink(fs::path("card") / "a.mtn", folder / "link_out");
    doc.WriteMtnHead(file("link_out"));
    EXPECT_TRUE(prompter.texts().empty());
    EXPECT_TRUE(fs::is_symlink(folder / "link_out"));
    EXPECT_EQ(contents(file("card/a.mtn")).size(), 224u);
}

TEST_F(Document, SavePseKeepsTheModeOfThePoseItReplaces) {
    const std::string path = put("own.pse", "old");
    // own.pse is set to owner read and write only; after the save the mode bits are still exactly
    // those, not a default for new files.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    prompter.files = {path};
    doc.OnFileSavePse();
    EXPECT_EQ(contents(path).substr(0, 14), "#VELDKPF V1.2\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(Document, SaveKfmWritesValuesAsReadNotAsTheJointsLimitThem) {
    // The head tilt stops at 10 degrees; the first pose's 90 is written as 1.5708 radians all
    // the same.
    joints.limit(FakeJoints::HeadTilt, -10, 10);
    twoKeyframes();
    prompter.files = {file("out.kfm")};
    doc.OnFileSaveKfm();
    // Degrees are converted with 3.1416: 90 x 3.1416 / 180 = 1.5708. Each value is followed by a
    // space, and the interval 10 comes before the second pose's path.
    EXPECT_EQ(contents(file("out.kfm")),
              "2\n" + nativeToStored(file("a.pse")) + "\n1.570800 -0.785400 \n10\n" +
                  nativeToStored(file("b.pse")) + "\n0.000000 3.141600 ");
}

TEST_F(Document, ExportThroughALinkToNoFileYetCreatesTheFileItNames) {
    twoKeyframes();
    fs::create_directories(folder / "card");
    // The link dangles: card exists but a.mtn does not, so WriteMtnTail must create card/a.mtn
    // through it and keep link_out a link.
    fs::create_symlink(fs::path("card") / "a.mtn", folder / "link_out");
    doc.WriteMtnTail(file("link_out"));
    EXPECT_TRUE(prompter.texts().empty());
    EXPECT_TRUE(fs::is_symlink(folder / "link_out"));
    // 28 + 48 + 52 + 8 + 2 × 24
    EXPECT_EQ(contents(file("card/a.mtn")).size(), 184u);
}
