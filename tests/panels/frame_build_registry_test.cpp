/*
 * Builds linear frames through RegistryJoints, so the joints come from the rkCoordinate registry
 * rather than a fake, and checks that each joint's limit and the ear's two-state snap shape the
 * values written into its frame buffer.
 */
#include "model/RegistryJoints.h"
#include "model/rkCoordinate.h"
#include "motion/PoseFile.h"
#include "panels/FrameBuilder.h"
#include "panels/KeyframeList.h"
#include "support/MemoryPoses.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <memory>

// The build through the robot model's own joint registry: limits and the ears' snap apply.
TEST(FrameBuildRegistry, WritesLimitedAndSnappedValuesIntoTheJointBuffers) {
    // Cleared before and after, so joints registered by other tests neither enter this build nor
    // outlive it.
    rkCoordinate::clearRegistries();
    CurrentFrame = 0;
    auto tilt = std::make_unique<rkCoordinate>("tilt");
    tilt->setUSBName("/r1/c1-Joint2:11");
    tilt->setLimit(-10, 10);
    auto ear = std::make_unique<rkCoordinate>("ear");
    ear->setUSBName("/r1/c1/c2/c3/e5-Joint4:15");
    ear->setLimit(0, 20);
    ear->setTwoState(0, 20);

    MemoryPoses poses;
    poses.files["a.pse"] =
        writePose({}, {{"/r1/c1-Joint2:11", 0}, {"/r1/c1/c2/c3/e5-Joint4:15", 0}});
    poses.files["b.pse"] =
        writePose({}, {{"/r1/c1-Joint2:11", 30}, {"/r1/c1/c2/c3/e5-Joint4:15", 20}});
    KeyframeList list;
    list.appendPose("a.pse", "a.pse");
    list.setLastInterval(3);
    list.appendPose("b.pse", "b.pse");

    RegistryJoints joints;
    RecordingPrompter prompter;
    auto body = std::make_unique<std::array<BodyFrame, MaxFrames>>();
    FrameBuilder builder(list, joints, poses, prompter, *body);
    EXPECT_EQ(builder.onLinear().lastFrameIndex, 4);

    // Tilt steps 30 / 4 = 7.5 per frame: 7.5 fits, then 15, 22.5 and 30 are clamped to the upper
    // limit 10; the ear holds 0 until the last frame.
    const float tiltFrames[] = {0, 7.5f, 10, 10, 10};
    const float earFrames[] = {0, 0, 0, 0, 20};
    for (int f = 0; f <= 4; ++f) {
        EXPECT_FLOAT_EQ(tilt->frameValue(f), tiltFrames[f]) << f;
        EXPECT_FLOAT_EQ(ear->frameValue(f), earFrames[f]) << f;
    }
    rkCoordinate::clearRegistries();
}
