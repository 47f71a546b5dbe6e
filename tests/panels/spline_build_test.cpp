/*
 * Tests FrameBuilder::buildSpline against the linear rebuildFrames, on a three-keyframe
 * KeyframeList whose pose texts are held in MemoryPoses. pose writes all twenty joints at 0 except
 * the ones given, so each test changes only one or two joints. threeKeyframes places keyframes at
 * frames 0, 10 and 20, and builder joins the list, the joints' registry, the poses, the prompter
 * and the body array. frame reads back a joint's built value for one frame.
 */
#include "TwentyJoints.h"

#include "motion/PoseFile.h"
#include "panels/FrameBuilder.h"
#include "panels/KeyframeList.h"
#include "support/MemoryPoses.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Pan = 1;
constexpr int LeftEar = KoruLeftEar;

// A pose of all twenty joints in registry order, every joint at 0 but the ones given.
std::string pose(const std::map<int, float>& values, double roll = 0) {
    // One entry per joint in registry order, so the pose text always names all twenty joints.
    std::vector<JointValue> joints;
    for (int p = 0; p < KoruJointCount; ++p) {
        auto found = values.find(p);
        joints.push_back({TwentyJoints::name(p), found == values.end() ? 0.0f : found->second});
    }
    return writePose({roll, 0, 0, 0, 0, 0}, joints);
}

class SplineBuild : public ::testing::Test {
protected:
    // A fresh array of MaxFrames body frames on the heap for each test, which buildSpline writes
    // into.
    void SetUp() override { body = std::make_unique<std::array<BodyFrame, MaxFrames>>(); }

    // Keyframes at frames 0, 10 and 20.
    void threeKeyframes(const std::string& a, const std::string& b, const std::string& c) {
        poses.files = {{"a.pse", a}, {"b.pse", b}, {"c.pse", c}};
        list.appendPose("a.pse", "a.pse");
        list.setLastInterval(9);
        list.appendPose("b.pse", "b.pse");
        list.setLastInterval(9);
        list.appendPose("c.pse", "c.pse");
    }

    FrameBuilder builder() { return FrameBuilder(list, twenty.registry, poses, prompter, *body); }

    float frame(int position, int f) const {
        return twenty.joints[static_cast<std::size_t>(position)]->frameValue(f);
    }

    TwentyJoints twenty;
    KeyframeList list;
    MemoryPoses poses;
    RecordingPrompter prompter;
    std::unique_ptr<std::array<BodyFrame, MaxFrames>> body;
};

} // namespace

// Knots 0, 10, 0: 6.875 at frame 5 where the linear build gives 5.
TEST_F(SplineBuild, JointFollowsTheCurveThroughItsKeyframes) {
    threeKeyframes(pose({}), pose({{Pan, 10}}), pose({}));
    FrameBuilder build = builder();
    build.rebuildFrames();
    EXPECT_EQ(frame(Pan, 5), 5.0f);
    std::vector<int> done;
    // The callback runs once per joint, with indices up to 19, after that joint is built.
    const FrameBuildResult result = build.buildSpline([&](int j) { done.push_back(j); });
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.lastFrameIndex, 20);
    EXPECT_EQ(list.lastFrameIndex(), 20);
    EXPECT_EQ(frame(Pan, 5), 6.875f);
    EXPECT_EQ(frame(Pan, 10), 10.0f);
    EXPECT_EQ(frame(Pan, 15), 6.875f);
    // On frames 0 to 10 the expected values follow 1.5 f - 0.005 f^3: frame 1 gives 1.495 and
    // frame 5 gives 6.875.
    EXPECT_EQ(frame(Pan, 1), static_cast<float>(1.495));
    EXPECT_EQ(done.size(), 20u);
    EXPECT_EQ(done.back(), 19);
    EXPECT_TRUE(prompter.entries.empty());
}

// Twenty passes over the pairs, and each pose file read once.
TEST_F(SplineBuild, EachPoseFileIsReadOnceForAllTwentyJoints) {
    // The three keyframes name three files, so reads equals 3 only if no file is read again for
    // each joint.
    threeKeyframes(pose({}), pose({{Pan, 10}}), pose({}));
    builder().buildSpline();
    EXPECT_EQ(poses.reads, 3);
}

// Twice the curve above: 2.99, 5.92, 8.73 rest at 0; 11.36 and above at 20.
TEST_F(SplineBuild, ATwoStateJointStillSnaps) {
    threeKeyframes(pose({}), pose({{LeftEar, 20}}), pose({}));
    builder().buildSpline();
    // Frames 4 to 16 hold 20; frames 17 to 19 mirror frames 3 to 1 and fall back to 0.
    const float expected[] = {0,  0,  0,  0,  20, 20, 20, 20, 20, 20,
                              20, 20, 20, 20, 20, 20, 20, 0,  0,  0};
    for (int f = 0; f < 20; ++f)
        EXPECT_EQ(frame(LeftEar, f), expected[f]) << "frame " << f;
}

TEST_F(SplineBuild, AJointLimitStillClamps) {
    // Frame 3 lies at 1.5 x 3 - 0.005 x 27 = 4.365, inside the limit; frame 4 would be 5.68 and is
    // clamped to 5.
    twenty.joints[Pan]->setLimit(-5, 5);
    threeKeyframes(pose({}), pose({{Pan, 10}}), pose({}));
    builder().buildSpline();
    EXPECT_EQ(frame(Pan, 3), static_cast<float>(4.365));
    for (int f = 4; f <= 16; ++f)
        EXPECT_EQ(frame(Pan, f), 5.0f) << "frame " << f;
    EXPECT_EQ(frame(Pan, 17), static_cast<float>(4.365));
}

TEST_F(SplineBuild, TheLastKeyframesFrameKeepsWhatTheLinearBuildLeft) {
    threeKeyframes(pose({}), pose({{Pan, 10}}), pose({{Pan, 4}}));
    FrameBuilder build = builder();
    build.rebuildFrames();
    EXPECT_EQ(frame(Pan, 20), 4.0f);
    // Frame 20 is set to 77 by hand after the linear build; buildSpline is expected to keep it.
    twenty.registry.setMotorAt(TwentyJoints::name(Pan), 77, 20);
    build.buildSpline();
    EXPECT_EQ(frame(Pan, 20), 77.0f);
}

TEST_F(SplineBuild, BodyIsLinearWhereBothPosesHaveAHeaderAndLeftAloneElsewhere) {
    // c.pse has no header: its first line is the joint count.
    std::string headless = pose({});
    // Keeps the text after the second newline, dropping the first two lines of the written pose.
    headless = headless.substr(headless.find('\n', headless.find('\n') + 1) + 1);
    threeKeyframes(pose({}, 0), pose({}, 10), headless);
    (*body)[15].roll = 99;
    builder().buildSpline();
    EXPECT_EQ((*body)[5].roll, 5);
    EXPECT_EQ((*body)[10].roll, 10);
    EXPECT_EQ((*body)[15].roll, 99);
}

TEST_F(SplineBuild, APoseWithoutTheJointsEntryLeavesThatJointOut) {
    std::string shortPose = writePose({}, {{TwentyJoints::name(0), 1}});
    // The middle pose names only joint 0, so Pan is missing from it.
    threeKeyframes(pose({{0, 0}, {Pan, 0}}), shortPose, pose({{Pan, 0}}));
    // Pan's frame 5 is set by hand; it still reads 33 afterwards because Pan is left out of the
    // build.
    twenty.registry.setMotorAt(TwentyJoints::name(Pan), 33, 5);
    const FrameBuildResult result = builder().buildSpline();
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(frame(Pan, 5), 33.0f);
    // Joint 0 is in every pose: 0, 1, 0 along the curve.
    EXPECT_EQ(frame(0, 5), static_cast<float>(0.6875));
}

// The last pose file is missing: one "Can't find file" prompt, no joint reported done, the last
// frame index kept at 3, and no frame written.
TEST_F(SplineBuild, AMissingPoseEndsTheBuildAtOnce) {
    threeKeyframes(pose({}), pose({{Pan, 10}}), pose({}));
    list.setLastFrameIndex(3);
    poses.files.erase("c.pse");
    std::vector<int> done;
    const FrameBuildResult result = builder().buildSpline([&](int j) { done.push_back(j); });
    EXPECT_FALSE(result.completed);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(list.lastFrameIndex(), 3);
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Can't find file: c.pse"}));
    EXPECT_EQ(frame(Pan, 5), 0.0f);
}
