// The document's commands over the CSV, marked MIDI and data imports: what they take from the
// windows and what they leave in them.
#include "DocumentFixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST_F(Document, CsvExportMakesEveryFrameCurrentAndDoesNotRedraw) {
    windows.lastFrame = 2;
    // CSV export steps through frames 0 to lastFrame via onSetFrame; each step here sets the head
    // tilt to 10 x frame, so frame 2's line begins 20.000000. The empty window log shows no
    // redraw.
    windows.onSetFrame = [this](int frame) {
        CurrentFrame = frame;
        joints.setMotor(FakeJoints::HeadTilt, 10.0f * static_cast<float>(frame));
    };
    prompter.files = {file("motion.csv")};
    doc.OnExportMotionCsv();
    EXPECT_EQ(windows.frames, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(windows.log.empty());
    const std::string text = contents(file("motion.csv"));
    // Three lines, the head tilt first in key order.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1, 10), "20.000000,");
}

TEST_F(Document, MarkedMidiExportNamesAMarkerAfterEachKeyframesPose) {
    twoKeyframes();
    // The suggested name drops only the last extension: "walk.fast.kfm" gives walk.mid. FF 06 is
    // the MIDI marker meta event and 01 its length, so each marker is the one-letter text a or b.
    doc.KfmFileName = "walk.fast.kfm";
    prompter.files = {file("walk.mid")};
    doc.OnExportMarkedMidi();
    EXPECT_EQ(prompter.fileDialogs[0].initialName, "walk.mid");
    const std::string bytes = contents(file("walk.mid"));
    EXPECT_EQ(bytes.substr(0, 4), "MThd");
    EXPECT_NE(bytes.find(std::string("\xFF\x06\x01", 3) + "a"), std::string::npos);
    EXPECT_NE(bytes.find(std::string("\xFF\x06\x01", 3) + "b"), std::string::npos);
}

TEST_F(Document, JointDataImportWritesIntoTheChosenFolderAndLeavesTheMotion) {
    std::string record;
    for (int j = 0; j < 20; ++j)
        record += "1.5 ";
    // Two twenty-number records become two pose files under walks/Pse plus a Kfm folder, with
    // nothing said. The open motion is not replaced and the windows are not touched.
    const std::string table = put("Trot.txt", record + "\n" + record + "\n");
    fs::create_directories(folder / "walks");
    prompter.files = {table};
    prompter.folders = {file("walks")};
    doc.MakeMotionFromJointData();
    EXPECT_TRUE(prompter.texts().empty());
    EXPECT_TRUE(fs::is_directory(folder / "walks" / "Kfm"));
    EXPECT_EQ(
        std::distance(fs::directory_iterator(folder / "walks" / "Pse"), fs::directory_iterator()),
        2);
    EXPECT_FALSE(doc.MotionLoaded);
    EXPECT_TRUE(windows.log.empty());
}
