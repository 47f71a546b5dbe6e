// Setting, snapping, dragging and loading joint values through the registry.

#include "ModelFixture.h"

#include <limits>
#include <ostream>

namespace {

using Entry = RecordingPrompter::Entry;

// Drives rkCoordinate's static registry by USB name (setMotor, getMotor, isTwoState, loadFrame)
// and by pick number (dragMotor, releaseMotor). After each call it checks the live motor value,
// the value stored for a frame, PoseEdited and the prompter's entries. The fixture builds a root,
// a knee limited to -10..10, and an ear limited to -10..40 that also has the two states 0 and 20.
const std::string Knee = "/r1/c1-Joint2:11";
const std::string Ear = "/r1/c1/c2/c3/e5-Joint4:15";

class JointValues : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        root = std::make_unique<rkCoordinate>("root");
        knee = std::make_unique<rkCoordinate>("knee");
        knee->setUSBName(Knee);
        knee->setLimit(-10, 10);
        ear = std::make_unique<rkCoordinate>("ear");
        ear->setUSBName(Ear);
        ear->setLimit(-10, 40);
        // The two states make every setMotor on the ear snap to 0 or 20, even for values its
        // -10..40 limit allows, such as 35.
        ear->setTwoState(0, 20);
    }

    std::unique_ptr<rkCoordinate> root; // pick 0
    std::unique_ptr<rkCoordinate> knee; // pick 1
    std::unique_ptr<rkCoordinate> ear;  // pick 2
};

// A value exactly on a limit passes unchanged and one past it is clamped with no message; setValue
// below clamps too but also tells.
TEST_F(JointValues, SetMotorKeepsAValueOnALimitAndClampsBeyondWithoutAMessage) {
    rkCoordinate::setMotor(Knee, 10);
    EXPECT_EQ(rkCoordinate::getMotor(Knee), 10.0f);
    rkCoordinate::setMotor(Knee, 11);
    EXPECT_EQ(rkCoordinate::getMotor(Knee), 10.0f);
    rkCoordinate::setMotor(Knee, -10);
    EXPECT_EQ(rkCoordinate::getMotor(Knee), -10.0f);
    rkCoordinate::setMotor(Knee, -25);
    EXPECT_EQ(rkCoordinate::getMotor(Knee), -10.0f);
    EXPECT_TRUE(prompter.entries.empty());
}

// Without a frame argument, setMotor stores only into CurrentFrame's slot: frame 7 gets 4.5 and
// frame 0 keeps 0.
TEST_F(JointValues, SetMotorWritesTheCurrentFrame) {
    CurrentFrame = 7;
    rkCoordinate::setMotor(Knee, 4.5f);
    EXPECT_EQ(knee->frameValue(7), 4.5f);
    EXPECT_EQ(knee->frameValue(0), 0.0f);
}

// 11 is clamped to 10 before it is stored, so both the live value and frame 0 read 10, and exactly
// one Information message is recorded.
TEST_F(JointValues, SetValueBeyondALimitTellsOnceThenClamps) {
    knee->setValue(11);
    EXPECT_EQ(knee->motorValue(), 10.0f);
    EXPECT_EQ(knee->frameValue(0), 10.0f);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0],
              (Entry{Entry::Message, "the value is over limit", MessageIcon::Information}));
}

TEST_F(JointValues, SetValueWithinTheLimitsSaysNothing) {
    knee->setValue(10);
    EXPECT_EQ(knee->motorValue(), 10.0f);
    EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(JointValues, SetMotorWithAnUnknownNameTellsTheNameAndChangesNothing) {
    rkCoordinate::setMotor("/r9/c1-Joint2:99", 3);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(
        prompter.entries[0],
        (Entry{Entry::Message, "rkCoordinate::setMotor: Can't find USB Name: /r9/c1-Joint2:99",
               MessageIcon::Information}));
    EXPECT_EQ(knee->motorValue(), 0.0f);
}

TEST_F(JointValues, SetMotorAtAFrameWithAnUnknownNameIsIgnoredQuietly) {
    rkCoordinate::setMotor("/r9/c1-Joint2:99", 3, 4);
    EXPECT_TRUE(prompter.entries.empty());
}

// 12 is clamped to 10 and written to frame 9 while CurrentFrame is 2; the live value also becomes
// 10 although frame 9 is not current.
TEST_F(JointValues, SetMotorAtAFrameWritesThatFrameAndNotTheCurrentOne) {
    CurrentFrame = 2;
    rkCoordinate::setMotor(Knee, 12, 9);
    EXPECT_EQ(knee->frameValue(9), 10.0f);
    EXPECT_EQ(knee->frameValue(2), 0.0f);
    EXPECT_EQ(knee->motorValue(), 10.0f);
}

// Frame -1, MaxFrames and the lowest int are each refused by both setMotor with a frame and
// loadFrame, so the live value stays 3; LastFrameLimit is still in range and is stored.
TEST_F(JointValues, FramesOutsideTheMotionChangeNothing) {
    rkCoordinate::setMotor(Knee, 3, 0);
    for (int frame : {-1, MaxFrames, std::numeric_limits<int>::min()}) {
        rkCoordinate::setMotor(Knee, 5, frame);
        EXPECT_EQ(rkCoordinate::getMotor(Knee), 3.0f) << frame;
        rkCoordinate::loadFrame(frame);
        EXPECT_EQ(rkCoordinate::getMotor(Knee), 3.0f) << frame;
    }
    rkCoordinate::setMotor(Knee, 6, LastFrameLimit);
    EXPECT_EQ(knee->frameValue(LastFrameLimit), 6.0f);
}

// A quiet NaN is dropped by all three setters, leaving both the live value and frame 0 at the
// earlier 3.
TEST_F(JointValues, ANotANumberChangesNothing) {
    rkCoordinate::setMotor(Knee, 3);
    rkCoordinate::setMotor(Knee, std::numeric_limits<float>::quiet_NaN());
    rkCoordinate::setMotor(Knee, std::numeric_limits<float>::quiet_NaN(), 0);
    knee->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(rkCoordinate::getMotor(Knee), 3.0f);
    EXPECT_EQ(knee->frameValue(0), 3.0f);
}

TEST_F(JointValues, UnknownNamesReadAsZero) {
    EXPECT_EQ(rkCoordinate::getMotor("nothing"), 0.0f);
    EXPECT_EQ(rkCoordinate::isTwoState("nothing"), 0);
    EXPECT_EQ(rkCoordinate::isTwoState(Ear), 1);
    EXPECT_EQ(rkCoordinate::isTwoState(Knee), 0);
}

struct SnapCase {
    float value;
    float expected;
};

void PrintTo(const SnapCase& c, std::ostream* os) {
    *os << c.value << " -> " << c.expected;
}

class TwoStateSnap : public JointValues, public ::testing::WithParamInterface<SnapCase> {};

// Distances to the states are truncated to whole degrees before comparing: 10 gives 10 against 10,
// a tie that goes to 0; 11 gives 11 against 9, so 20; 35 gives 35 against 15, so 20. Frame 0
// stores the snapped value.
TEST_P(TwoStateSnap, RestsInTheNearerStateByWholeDegreesWithATieToTheFirst) {
    rkCoordinate::setMotor(Ear, GetParam().value);
    EXPECT_EQ(rkCoordinate::getMotor(Ear), GetParam().expected);
    EXPECT_EQ(ear->frameValue(0), GetParam().expected);
}

// 10.9: |trunc(0 - 10.9)| = 10 against |trunc(10.9 - 20)| = 9.
INSTANTIATE_TEST_SUITE_P(Ears, TwoStateSnap,
                         ::testing::Values(SnapCase{10, 0}, SnapCase{10.9f, 20}, SnapCase{11, 20},
                                           SnapCase{15, 20}, SnapCase{-4, 0}, SnapCase{0, 0},
                                           SnapCase{20, 20}, SnapCase{35, 20}));

// The drag adds 13 to the ear's 0 without snapping; release then snaps 13 to 20, since it lies 13
// from 0 and 7 from 20.
TEST_F(JointValues, ADraggedEarMovesFreelyAndSnapsOnRelease) {
    rkCoordinate::dragMotor(ear->pickNumber(), 13, 0);
    EXPECT_EQ(ear->motorValue(), 13.0f);
    rkCoordinate::releaseMotor(ear->pickNumber());
    EXPECT_EQ(ear->motorValue(), 20.0f);
    // The release leaves the frame as the drag wrote it.
    EXPECT_EQ(ear->frameValue(0), 13.0f);
}

// Both deltas are added, 0 + 2 + 3 = 5, and the result is stored in the current frame 3.
TEST_F(JointValues, DragMovesByBothDeltasWritesTheFrameAndEditsThePose) {
    CurrentFrame = 3;
    rkCoordinate::dragMotor(knee->pickNumber(), 2, 3);
    EXPECT_EQ(knee->motorValue(), 5.0f);
    EXPECT_EQ(knee->frameValue(3), 5.0f);
    EXPECT_EQ(PoseEdited, 1);
}

TEST_F(JointValues, DragWithPickZeroDoesNothingAtAll) {
    rkCoordinate::dragMotor(0, 4, 4);
    EXPECT_EQ(root->motorValue(), 0.0f);
    EXPECT_EQ(PoseEdited, 0);
}

TEST_F(JointValues, DragOfAModuleEditsThePoseAndMovesNoJoint) {
    rkCoordinate::dragMotor(512, 1, 0);
    EXPECT_EQ(PoseEdited, 1);
    EXPECT_EQ(knee->motorValue(), 0.0f);
    EXPECT_EQ(ear->motorValue(), 0.0f);
}

// A drag past a limit is refused whole, not clamped: 8 + 2 + 1 = 11 exceeds 10, so the knee stays
// 8; 8 + 2 + 0 = 10 lands on the limit and is accepted.
TEST_F(JointValues, DragBeyondALimitIsRefusedAndLeavesThePoseUnedited) {
    rkCoordinate::setMotor(Knee, 8);
    rkCoordinate::dragMotor(knee->pickNumber(), 2, 1);
    EXPECT_EQ(knee->motorValue(), 8.0f);
    EXPECT_EQ(PoseEdited, 0);
    rkCoordinate::dragMotor(knee->pickNumber(), 2, 0);
    EXPECT_EQ(knee->motorValue(), 10.0f);
    EXPECT_EQ(PoseEdited, 1);
}

// setValue wrote 6 into frame 0; after CurrentFrame moves to 4, a drag of 0 and 0 copies the live
// 6 into frame 4 but, moving nothing, leaves PoseEdited at 0.
TEST_F(JointValues, DragWithoutMovementWritesTheLiveValueIntoTheFrame) {
    knee->setValue(6);
    CurrentFrame = 4;
    rkCoordinate::dragMotor(knee->pickNumber(), 0, 0);
    EXPECT_EQ(knee->frameValue(4), 6.0f);
    EXPECT_EQ(PoseEdited, 0);
}

// Frame 5 was stored as 9 under the old limits; after narrowing them to -2..2, loading it still
// yields 9, and frame 6, never written, loads as 0.
TEST_F(JointValues, LoadFrameGivesBackTheStoredValueEvenOutsideTodaysLimits) {
    rkCoordinate::setMotor(Knee, 9, 5);
    knee->setLimit(-2, 2);
    rkCoordinate::loadFrame(5);
    EXPECT_EQ(rkCoordinate::getMotor(Knee), 9.0f);
    rkCoordinate::loadFrame(6);
    EXPECT_EQ(rkCoordinate::getMotor(Knee), 0.0f);
}

// Loading frame 0 returns the dragged 13 as stored, with no snap to 20 as releaseMotor would
// apply.
TEST_F(JointValues, LoadFrameDoesNotSnap) {
    rkCoordinate::dragMotor(ear->pickNumber(), 13, 0);
    rkCoordinate::loadFrame(0);
    EXPECT_EQ(ear->motorValue(), 13.0f);
}

} // namespace
