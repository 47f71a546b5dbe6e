// The linear kernel alone: the values it gives for one pair of keyframes, before the tables
// truncate the body and apply the joints' limits.

#include "panels/InterpolationKernel.h"
#include "panels/KeyframePoseWalk.h"

#include <gtest/gtest.h>

namespace {

// Only the body's roll and x are set; the header and the body count of six mark the pose as
// carrying a body, which the second test contrasts with a default PoseFile.
PoseFile bodyPose(double roll, double x) {
    PoseFile pose;
    pose.header = PoseHeader::Version12;
    pose.body.roll = roll;
    pose.body.x = x;
    pose.bodyCount = 6;
    return pose;
}

// steps is the number of increments between the two keyframes, so a pair gives steps + 1 frames;
// last marks the pair that ends the motion.
KeyframePair pair(int steps, bool last) {
    KeyframePair p;
    p.steps = steps;
    p.last = last;
    return p;
}

} // namespace

TEST(LinearKernel, BodyRunsByRepeatedStepsAndTheLastFrameTakesThePose) {
    LinearKernel kernel;
    kernel.start();
    KeyframePair p = pair(4, true);
    p.earlier = bodyPose(0, 0);
    p.later = bodyPose(10, -10);
    BodySpan span;
    kernel.body(p, span);
    ASSERT_EQ(span.frames.size(), 5u);
    // 10 over 4 steps is 2.5 a step; x moves by -2.5 a step, so frame 3 holds -7.5.
    const double rolls[] = {0, 2.5, 5, 7.5, 10};
    for (int t = 0; t < 5; ++t)
        EXPECT_DOUBLE_EQ(span.frames[t].roll, rolls[t]) << t;
    EXPECT_DOUBLE_EQ(span.frames[3].x, -7.5);
    EXPECT_TRUE(span.withXZ);
}

TEST(LinearKernel, APairWithoutHeadersHoldsTheCarriedBody) {
    LinearKernel kernel;
    kernel.start();
    KeyframePair first = pair(2, false);
    first.earlier = bodyPose(0, 0);
    first.later = bodyPose(4, 0);
    BodySpan span;
    kernel.body(first, span);
    KeyframePair second = pair(2, true);
    // A default PoseFile stands for a pair without headers: no frame restarts from the later
    // pose's roll of 8.
    second.earlier = PoseFile{};
    second.later = bodyPose(8, 0);
    kernel.body(second, span);
    // The first pair's running roll ran one step past its end: 0, 2, 4, then 6.
    for (const BodyPosture& frame : span.frames)
        EXPECT_DOUBLE_EQ(frame.roll, 6);
}

TEST(LinearKernel, JointStepsAreSinglePrecisionAdditions) {
    LinearKernel kernel;
    std::vector<float> frames;
    // Compared with ==, not a tolerance: each frame must equal the running sum of float additions
    // of 1/3, and a last pair sets its final frame to exactly 1.0f.
    kernel.joint(pair(3, false), 0, 1, false, frames);
    float r = 0;
    const float d = 1.0f / 3.0f;
    for (int t = 0; t <= 3; ++t) {
        EXPECT_EQ(frames[t], r) << t;
        r = r + d;
    }
    kernel.joint(pair(3, true), 0, 1, false, frames);
    EXPECT_EQ(frames[3], 1.0f);
}

TEST(LinearKernel, ATwoStateJointHoldsItsStartAndJumpsAtTheEnd) {
    LinearKernel kernel;
    std::vector<float> frames;
    // The true flag makes the joint two-state: four frames hold 0 and frame 4 jumps to 20, though
    // the pair is not last.
    kernel.joint(pair(4, false), 0, 20, true, frames);
    EXPECT_EQ(frames, (std::vector<float>{0, 0, 0, 0, 20}));
}
