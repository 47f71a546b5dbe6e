// Every reader that opens a file by name, given a folder: each gives its own "can't open"
// answer and the program goes on.
#include "model/ModelFileReader.h"
#include "model/rkodObjReader.h"
#include "motion/CTarvikDoc.h"
#include "motion/PoseSource.h"
#include "panels/FrameBuilder.h"
#include "panels/KeyframeList.h"
#include "platform/WholeFileReading.h"
#include "support/FakeDocumentWindows.h"
#include "support/FakeJoints.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchFolder.h"
#include "view/GroundTexture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Each test gets a scratch folder that holds folders named as the files each reader expects.
class OpeningAFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Named as the file each reader expects, so only its being a folder is wrong.
        for (const char* name : {"x.kfm", "x.pse", "x.obj", "ground.ppm", "TAMBRELLO.dat"})
            fs::create_directories(root / name);
    }
    std::string path(const char* name) const { return (root / name).string(); }

    ScratchFolder scratch;
    // A reference to the scratch folder's path; it is declared after `scratch`, so that member is
    // already constructed when this binds.
    const fs::path& root = scratch.path();
    RecordingPrompter prompter;
    // A single pose file source shared by the document and the frame builder in the tests below.
    FilePoseSource files;
};

} // namespace

TEST_F(OpeningAFolder, ReadingItWholeFails) {
    std::string bytes = "kept";
    EXPECT_FALSE(readFileWhole(path("x.kfm"), bytes));
    // A refused read leaves the caller's buffer as it was.
    EXPECT_EQ(bytes, "kept");
    EXPECT_FALSE(FilePoseSource().read(path("x.pse")));
}

TEST_F(OpeningAFolder, TheMeshReaderCannotOpenIt) {
    EXPECT_EQ(rkodLoadObjFile(root.string(), "x.obj", prompter), nullptr);
    // Exactly one message, shown with the stop icon.
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].text, "Can't open data file \"" + path("x.obj") + "\"");
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Stop);
}

TEST_F(OpeningAFolder, TheModelFileReaderCannotOpenIt) {
    const ModelFileReadResult result = readModelDescriptionFile(path("TAMBRELLO.dat"));
    EXPECT_FALSE(result.description);
    EXPECT_EQ(result.error.fault, ModelFileFault::CannotOpen);
}

TEST_F(OpeningAFolder, TheGroundTextureReaderCannotReadIt) {
    EXPECT_EQ(readGroundTextureFile(path("ground.ppm")).error, GroundTextureError::CannotRead);
}

TEST_F(OpeningAFolder, OpenKfmAndOpenPseCannotOpenIt) {
    MemorySettings settings;
    FakeJoints joints;
    CTarvikDoc doc(prompter, settings, joints, files);
    doc.OpenKfmFile(path("x.kfm"));
    doc.OpenPseFile(path("x.pse"));
    // Both refusals are told, in the order of the calls, and both file names fall back to their
    // defaults.
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Can't open file: " + path("x.kfm"),
                                                          "Can't open file: " + path("x.pse")}));
    EXPECT_EQ(doc.KfmFileName, "tarvik.kfm");
    EXPECT_EQ(doc.PseFileName, "tarvik.pse");
}

TEST_F(OpeningAFolder, TheFrameBuildCannotFindItsPose) {
    KeyframeList list;
    // Two keyframes that both name the folder, three frames apart.
    list.appendPose(path("x.pse"), path("x.pse"));
    list.setLastInterval(3);
    list.appendPose(path("x.pse"), path("x.pse"));
    FakeJoints joints;
    auto body = std::make_unique<std::array<BodyFrame, MaxFrames>>();
    FrameBuilder builder(list, joints, files, prompter, *body);
    EXPECT_FALSE(builder.rebuildFrames().completed);
    // The rebuild stops at the first pose it cannot read, so only one message is told even though
    // two keyframes name the folder.
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Can't find file: " + path("x.pse")});
}

TEST_F(OpeningAFolder, TheExportCannotOpenItsPose) {
    MemorySettings settings;
    FakeJoints joints;
    FakeWindows windows;
    windows.appendPose(path("x.pse"));
    CTarvikDoc doc(prompter, settings, joints, files);
    doc.attachWindows(&windows);
    doc.WriteMtnAll((root / "out.mtn").string());
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Can't open pse file: " + path("x.pse")});
    // Nothing was exported, so no partial motion file is left behind.
    EXPECT_FALSE(fs::exists(root / "out.mtn"));
}
