/*
 * Checks motionCsv and exportMotionCsv, which step the motion through frames 0 to a given last
 * frame by a setter the caller passes, and write one comma-separated line of joint values for each
 * frame. The fixture puts known values on two joints of FakeJoints and records each frame the
 * setter is asked for, so the tests see both the text and the order of frames.
 */
#include "motion/MotionCsv.h"

#include "platform/WholeFileReading.h"
#include "support/FakeJoints.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Three keyframes at frames 0, 2 and 4 (one in-between frame each): the head tilt goes
// 0, 5, 10, 5, 0 and the tail pan 40, 30, 20, 12.5, 5; every other joint stays 0.
class BuiltMotion : public testing::Test {
protected:
    // Frames 1 and 3 are the in-between frames; frame 3's pan of 12.5 checks the six decimals.
    BuiltMotion() {
        const float tilt[] = {0, 5, 10, 5, 0};
        const float pan[] = {40, 30, 20, 12.5f, 5};
        for (int f = 0; f < 5; ++f) {
            joints.setMotorAt("/r1/c1-Joint2:11", tilt[f], f);
            joints.setMotorAt("/r6/c2-Joint2:62", pan[f], f);
        }
    }
    void setFrame(int frame) {
        framesSet.push_back(frame);
        joints.loadFrame(frame);
    }
    std::function<void(int)> frameSetter() {
        return [this](int frame) { setFrame(frame); };
    }

    FakeJoints joints;
    std::vector<int> framesSet;
};

// Twenty fields, each followed by a comma: the tilt, eighteen joints at zero, then the pan.
std::string line(const char* tilt, const char* pan) {
    std::string text = std::string(tilt) + ",";
    for (int i = 0; i < 18; ++i)
        text += "0.000000,";
    return text + pan + ",\n";
}

} // namespace

TEST_F(BuiltMotion, OneLineAFrameOfTwentyFieldsInKeyOrder) {
    // The argument is the last frame, so 4 gives five lines, and the joints are left on frame 4.
    const std::string csv = motionCsv(4, frameSetter(), joints);
    EXPECT_EQ(csv, line("0.000000", "40.000000") + line("5.000000", "30.000000") +
                       line("10.000000", "20.000000") + line("5.000000", "12.500000") +
                       line("0.000000", "5.000000"));
    EXPECT_EQ(framesSet, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(joints.getMotor("/r6/c2-Joint2:62"), 5.0f);
}

TEST_F(BuiltMotion, OneKeyframeMotionGivesOneLine) {
    EXPECT_EQ(motionCsv(0, frameSetter(), joints), line("0.000000", "40.000000"));
}

TEST_F(BuiltMotion, ExportWritesTheFileWhole) {
    const ScratchFolder folder;
    RecordingPrompter prompter;
    prompter.files.push_back(folder.file("motiondata.csv"));
    EXPECT_TRUE(exportMotionCsv(prompter, 2, frameSetter(), joints));
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].initialName, "motiondata.csv");
    EXPECT_EQ(prompter.fileDialogs[0].defaultExtension, "csv");
    // The dialog is given no start folder.
    EXPECT_EQ(prompter.fileDialogs[0].startFolder, "");
    std::string written;
    ASSERT_TRUE(readFileWhole(folder.file("motiondata.csv"), written));
    EXPECT_EQ(written, line("0.000000", "40.000000") + line("5.000000", "30.000000") +
                           line("10.000000", "20.000000"));
}

TEST_F(BuiltMotion, FileThatCannotBeCreatedLeavesTheFramesAlone) {
    const ScratchFolder folder;
    RecordingPrompter prompter;
    const std::string path = folder.file("missing/motiondata.csv");
    prompter.files.push_back(path);
    // The file is opened before any frame is set, so a failed open leaves framesSet empty; the
    // message pairs the system's text with the path, under a warning icon.
    EXPECT_FALSE(exportMotionCsv(prompter, 4, frameSetter(), joints));
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{std::strerror(ENOENT), "Can't open file: " + path}));
    EXPECT_EQ(prompter.entries.back().icon, MessageIcon::Warning);
    EXPECT_TRUE(framesSet.empty());
}
