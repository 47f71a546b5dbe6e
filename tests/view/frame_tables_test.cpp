// Making a frame current from the built tables, without a window.
#include "support/FakeJoints.h"
#include "view/FrameTables.h"

#include <gtest/gtest.h>

#include <memory>

// Fixture: FrameTables over fake joints and two heap tables. The global CurrentFrame is reset
// before and after each test so no test sees another's value.
class FrameTablesTest : public ::testing::Test {
protected:
    void SetUp() override { CurrentFrame = 0; }
    void TearDown() override { CurrentFrame = 0; }

    FakeJoints joints;
    // Large tables live on the heap.
    std::unique_ptr<FrameTables::BodyTable> body = std::make_unique<FrameTables::BodyTable>();
    std::unique_ptr<FrameTables::CameraTable> camera = std::make_unique<FrameTables::CameraTable>();
    // tables is declared after joints, body and camera, so members initialise in that order and
    // its references are bound to objects that already exist.
    FrameTables tables{joints, *body, *camera};
};

TEST_F(FrameTablesTest, MakingAFrameCurrentLoadsTheJointsAndGivesItsBodyAndCamera) {
    joints.setMotorAt(FakeJoints::HeadTilt, 12.5f, 7);
    (*body)[7] = {1, 2, 3, 4, 5, 6};
    (*camera)[7] = {0.5f, 1.0f, 9.0f, 30.0f, -15.0f};
    // makeCurrent(7) loads frame 7's motor values into the joints, sets CurrentFrame to 7 and
    // returns that frame's body and camera rows.
    const auto frame = tables.makeCurrent(7);
    ASSERT_TRUE(frame);
    EXPECT_EQ(CurrentFrame, 7);
    EXPECT_EQ(joints.getMotor(FakeJoints::HeadTilt), 12.5f);
    EXPECT_EQ(frame->body.roll, 1);
    EXPECT_EQ(frame->body.z, 6);
    EXPECT_EQ(frame->camera.eyeZ, 9.0f);
    EXPECT_EQ(frame->camera.rotationY, -15.0f);
}

TEST_F(FrameTablesTest, AFrameOutsideTheTablesChangesNothing) {
    joints.setMotorAt(FakeJoints::HeadTilt, 3.0f, 0);
    joints.loadFrame(0);
    CurrentFrame = 4;
    // MaxFrames is one past the last index and -1 is before the first. Both give an empty result
    // and leave the joints and CurrentFrame unchanged.
    EXPECT_FALSE(tables.makeCurrent(MaxFrames));
    EXPECT_FALSE(tables.makeCurrent(-1));
    EXPECT_EQ(CurrentFrame, 4);
    EXPECT_EQ(joints.getMotor(FakeJoints::HeadTilt), 3.0f);
}

TEST_F(FrameTablesTest, LoadingJointsLeavesTheCurrentFrame) {
    joints.setMotorAt(FakeJoints::HeadTilt, -8.0f, 11249);
    CurrentFrame = 2;
    // loadJoints sets the motors from frame 11249 without making that frame current.
    tables.loadJoints(11249);
    EXPECT_EQ(joints.getMotor(FakeJoints::HeadTilt), -8.0f);
    EXPECT_EQ(CurrentFrame, 2);
    (*body)[11249].height = 90;
    EXPECT_EQ(tables.body(11249).height, 90);
    (*body)[0].height = 40;
    // body(MaxFrames) reads row 0, so an index past the table is served from the first frame
    // instead of failing.
    EXPECT_EQ(tables.body(MaxFrames).height, 40);
}
