/*
 * Checks how FrameBuilder turns a KeyframeList of pose files into per-frame body values and joint
 * values. Each test fills MemoryPoses with pose texts, builds the list through motion(), runs a
 * build and reads the frames back through rolls(), values() or the body array directly. The cases
 * cover truncation of the integer body values, the float joint steps, limits, the pose taking the
 * last frame, the keyframe shared by two pairs, failing or header-less poses, the frame limit and
 * the speed check.
 */
#include "panels/FrameBuilder.h"

#include "motion/PoseFile.h"
#include "panels/KeyframeList.h"
#include "support/FakeJoints.h"
#include "support/MemoryPoses.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const std::string Tilt = FakeJoints::HeadTilt;
const std::string Ear = FakeJoints::Ear;

// Only the first of the six body values, the roll, is set; the joints default to none.
std::string pose(int roll, const std::vector<JointValue>& joints = {}) {
    return writePose({static_cast<double>(roll), 0, 0, 0, 0, 0}, joints);
}

class FrameBuild : public ::testing::Test {
protected:
    // The body table is rebuilt for every test and the global CurrentFrame reset, so no frame
    // value or current frame leaks from an earlier test.
    void SetUp() override {
        body = std::make_unique<std::array<BodyFrame, MaxFrames>>();
        CurrentFrame = 0;
    }

    // Each interval is set on the list before the next pose is appended, so intervals[k - 1] lies
    // between paths[k - 1] and paths[k]; an interval of n gives n + 1 steps, as 3 gives frames 0
    // to 4.
    void motion(const std::vector<std::string>& paths, const std::vector<int>& intervals) {
        list.clear();
        for (std::size_t k = 0; k < paths.size(); ++k) {
            if (k > 0)
                list.setLastInterval(intervals.at(k - 1));
            list.appendPose(paths[k], paths[k]);
        }
    }

    FrameBuildResult build() {
        FrameBuilder builder(list, joints, poses, prompter, *body);
        return builder.rebuildFrames();
    }

    // Both helpers read an inclusive range of frames, first to last.
    std::vector<int> rolls(int first, int last) const {
        std::vector<int> values;
        for (int f = first; f <= last; ++f)
            values.push_back((*body)[static_cast<std::size_t>(f)].roll);
        return values;
    }

    std::vector<float> values(const std::string& name, int first, int last) const {
        std::vector<float> result;
        for (int f = first; f <= last; ++f)
            result.push_back(joints.at(name, f));
        return result;
    }

    KeyframeList list;
    FakeJoints joints;
    MemoryPoses poses;
    RecordingPrompter prompter;
    std::unique_ptr<std::array<BodyFrame, MaxFrames>> body;
};

} // namespace

TEST_F(FrameBuild, RollStepsAreTruncatedAndTheLastFrameTakesThePose) {
    poses.files = {{"a.pse", pose(0)}, {"b.pse", pose(10)}};
    motion({"a.pse", "b.pse"}, {3});
    const FrameBuildResult result = build();
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.lastFrameIndex, 4);
    EXPECT_EQ(list.lastFrameIndex(), 4);
    // 10 / 4 = 2.5 per frame; the integer roll truncates 2.5 and 7.5 to 2 and 7, while frame 4
    // holds the pose's 10.
    EXPECT_EQ(rolls(0, 4), (std::vector<int>{0, 2, 5, 7, 10}));
}

TEST_F(FrameBuild, NegativeRollTruncatesTowardZero) {
    poses.files = {{"a.pse", pose(0)}, {"b.pse", pose(-10)}};
    motion({"a.pse", "b.pse"}, {3});
    build();
    EXPECT_EQ(rolls(0, 4), (std::vector<int>{0, -2, -5, -7, -10}));
}

TEST_F(FrameBuild, JointStepsAreAddedFrameByFrame) {
    poses.files = {{"a.pse", pose(0, {{Tilt, 0}})}, {"b.pse", pose(0, {{Tilt, 10}})}};
    motion({"a.pse", "b.pse"}, {3});
    build();
    EXPECT_EQ(values(Tilt, 0, 4), (std::vector<float>{0, 2.5f, 5, 7.5f, 10}));
}

TEST_F(FrameBuild, EarHoldsThenJumps) {
    poses.files = {{"a.pse", pose(0, {{Ear, 0}})}, {"b.pse", pose(0, {{Ear, 20}})}};
    motion({"a.pse", "b.pse"}, {3});
    build();
    EXPECT_EQ(values(Ear, 0, 4), (std::vector<float>{0, 0, 0, 0, 20}));
}

TEST_F(FrameBuild, ValueBeyondItsLimitIsClampedInEveryFrame) {
    joints.limit(Tilt, -10, 10);
    poses.files = {{"a.pse", pose(0, {{Tilt, 0}})}, {"b.pse", pose(0, {{Tilt, 30}})}};
    motion({"a.pse", "b.pse"}, {3});
    build();
    EXPECT_EQ(values(Tilt, 0, 4), (std::vector<float>{0, 7.5f, 10, 10, 10}));
}

TEST_F(FrameBuild, OneKeyframeWritesNothing) {
    (*body)[0].roll = 99;
    joints.joints[Tilt].frames[0] = 5;
    poses.files = {{"a.pse", pose(40, {{Tilt, 30}})}};
    motion({"a.pse"}, {});
    list.setLastFrameIndex(77);
    // A single keyframe makes no pair: no pose is read, frame 0 keeps its 99 and 5, and the list's
    // last frame index drops from 77 to 0.
    const FrameBuildResult result = build();
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(result.lastFrameIndex, 0);
    EXPECT_EQ(list.lastFrameIndex(), 0);
    EXPECT_EQ((*body)[0].roll, 99);
    EXPECT_EQ(joints.at(Tilt, 0), 5);
    EXPECT_EQ(poses.reads, 0);
}

TEST_F(FrameBuild, LaterPairWinsAtTheSharedKeyframe) {
    poses.files = {{"a.pse", pose(0, {{Tilt, 0}})},
                   {"b.pse", pose(8, {{Tilt, 8}})},
                   {"c.pse", pose(0, {{Tilt, 0}})}};
    // Frames 0 to 4 step by 2 toward b's 8, then frames 4 to 6 step by -4 back to 0.
    motion({"a.pse", "b.pse", "c.pse"}, {3, 1});
    const FrameBuildResult result = build();
    EXPECT_EQ(result.lastFrameIndex, 6);
    EXPECT_EQ(rolls(0, 6), (std::vector<int>{0, 2, 4, 6, 8, 4, 0}));
    EXPECT_EQ(values(Tilt, 0, 6), (std::vector<float>{0, 2, 4, 6, 8, 4, 0}));
    // The inner pose's bytes are fetched once for both of its reads.
    EXPECT_EQ(poses.reads, 3);
}

TEST_F(FrameBuild, MissingPoseEndsTheBuildWithoutTheFinish) {
    poses.files = {{"a.pse", pose(0)}, {"b.pse", pose(10)}};
    motion({"a.pse", "b.pse", "gone.pse", "a.pse"}, {3, 3, 3});
    // 40 is a marker: a build that fails on gone.pse skips the finish, so the list's last frame
    // index stays 40, while frames 0 to 4 from the a to b pair keep their values.
    list.setLastFrameIndex(40);
    const FrameBuildResult result = build();
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(list.lastFrameIndex(), 40);
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Can't find file: gone.pse"});
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Warning);
    EXPECT_EQ(rolls(0, 4), (std::vector<int>{0, 2, 5, 7, 10}));
}

TEST_F(FrameBuild, EarlierPoseWithoutHeaderIsReportedAndCarriesTheBody) {
    poses.files = {{"a.pse", "1\n/r1/c1-Joint2:11 ,\n0\n"}, {"b.pse", pose(10, {{Tilt, 4}})}};
    motion({"a.pse", "b.pse"}, {1});
    (*body)[1].roll = 50;
    // Frame 1 was set to 50 beforehand; the pair writes the running body value 0 into frames 0 to
    // 2 instead of stepping toward b's roll 10, while the joint still steps by 4 / 2 = 2.
    build();
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"This is not VELDKPF v1.2"});
    EXPECT_EQ(rolls(0, 2), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(values(Tilt, 0, 2), (std::vector<float>{0, 2, 4}));
}

TEST_F(FrameBuild, LoadedIntervalsPastTheTablesStopAtTheLastKeyframeThatFits) {
    poses.files = {{"a.pse", pose(0)}, {"b.pse", pose(10)}};
    // a to b ends at frame 10001 and b to a at 11002; the next pair would need 5001 more frames
    // past the tables, so the build stops at 11002 and reports the cut.
    motion({"a.pse", "b.pse", "a.pse", "b.pse"}, {10000, 1000, 5000});
    const FrameBuildResult result = build();
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.cutAtFrameLimit);
    EXPECT_EQ(result.lastFrameIndex, 11002);
}

TEST_F(FrameBuild, FirstFailedSpeedCheckStopsTheChecks) {
    poses.files = {{"a.pse", pose(0, {{Tilt, 0}})}, {"b.pse", pose(0, {{Tilt, 30}})}};
    motion({"a.pse", "b.pse", "a.pse"}, {2, 2});
    FrameBuilder builder(list, joints, poses, prompter, *body);
    int checks = 0;
    // Tilt rises 30 over three steps of 10 from keyframe 0; the check refuses it, and no later
    // joint or pair is checked.
    builder.setSpeedCheck([&](float step, const std::string& name, int keyframe) {
        ++checks;
        EXPECT_EQ(name, Tilt);
        EXPECT_EQ(keyframe, 0);
        EXPECT_FLOAT_EQ(step, 10);
        return false;
    });
    EXPECT_FALSE(builder.rebuildFrames().speedCheckPassed);
    EXPECT_EQ(checks, 1);
}

TEST_F(FrameBuild, StepsThatAreNotExactInBinaryEndOnThePoseItself) {
    // Body x 100.5 to 50.25 in 8 steps of -6.28125: 100.5, 94.21875, 87.9375, ... truncated.
    poses.files = {{"a.pse", "#VELDKPF V1.2\n0 0 0 0 100.5 0\n1\n" + Tilt + " ,\n7.3\n"},
                   {"b.pse", "#VELDKPF V1.2\n0 0 0 0 50.25 0\n1\n" + Tilt + " ,\n-2.9\n"}};
    motion({"a.pse", "b.pse"}, {7});
    EXPECT_EQ(build().lastFrameIndex, 8);
    // Single-precision step (-2.9 - 7.3) / 8 = -1.27499998, added frame by frame; the sum would
    // end at -2.90000057, the last frame takes the pose's -2.9.
    EXPECT_EQ(values(Tilt, 0, 8),
              (std::vector<float>{7.3f, 6.0250001f, 4.75f, 3.4749999f, 2.19999981f, 0.924999714f,
                                  -0.350000381f, -1.62500048f, -2.9f}));
    std::vector<int> xs;
    for (int f = 0; f <= 8; ++f)
        xs.push_back((*body)[static_cast<std::size_t>(f)].x);
    // x truncates each running sum, so 100.5 - 6.28125 = 94.21875 gives 94, and the last frame
    // takes the pose's 50.25, truncated to 50.
    EXPECT_EQ(xs, (std::vector<int>{100, 94, 87, 81, 75, 69, 62, 56, 50}));
}

TEST_F(FrameBuild, AFourValuePoseLeavesXAndZToTheRunningValues) {
    for (BodyFrame& entry : *body)
        entry = {0, 0, 0, 0, 77, 77};
    poses.files = {{"a.pse", "#VELDKPF V1.2\n0 0 0 0 10 -10\n0\n"},
                   {"b.pse", "#VELDKPF V1.1\n6 0 0 0\n0\n"},
                   {"c.pse", "#VELDKPF V1.2\n0 0 0 0 30 -30\n0\n"}};
    motion({"a.pse", "b.pse", "c.pse"}, {1, 2});
    build();
    std::vector<int> xs, zs;
    for (int f = 0; f <= 5; ++f) {
        xs.push_back((*body)[static_cast<std::size_t>(f)].x);
        zs.push_back((*body)[static_cast<std::size_t>(f)].z);
    }
    // The pair ending on the four-value pose keeps x and z; the next starts them from a's
    // 10 and -10 and steps by 20 / 3.
    EXPECT_EQ(xs, (std::vector<int>{77, 77, 10, 16, 23, 30}));
    EXPECT_EQ(zs, (std::vector<int>{77, 77, -10, -16, -23, -30}));
    // Roll still steps in both pairs: 0 to 6 in two steps of 3, then 6 to 0 in steps of -2.
    EXPECT_EQ(rolls(0, 5), (std::vector<int>{0, 3, 6, 4, 2, 0}));
}

TEST_F(FrameBuild, OnlyTheEarlierPoseOfAPairSpeaks) {
    const std::string unknown = "/r9/c1-Joint2:99";
    poses.files = {{"a.pse", pose(0)},
                   {"b.pse", "1\n" + unknown + " ,\n5\n"},
                   {"c.pse", "#VELDKPF V1.1\n0 0 0 0\n0\n"},
                   {"d.pse", pose(0)}};
    motion({"a.pse", "b.pse", "c.pse", "d.pse"}, {1, 1, 1});
    // b has no header and an unknown joint, c is a four-value V1.1 pose; both are read and the
    // build still completes.
    EXPECT_TRUE(build().completed);
    // b and c are each read twice; only their reads as the earlier pose report.
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{"This is not VELDKPF v1.2", "This is not VELDKPF v1.2"}));
    // The unknown joint is recorded once although b is read twice.
    EXPECT_EQ(joints.unknown, std::vector<std::string>{unknown});
}

TEST_F(FrameBuild, AHeaderLineOfAnyLengthIsReadAsOpenPseReadsIt) {
    const std::string header = "#VELDKPF V1.2 " + std::string(70, '-') + "\n";
    poses.files = {{"a.pse", header + "0 0 0 0 0 0\n1\n" + Tilt + " ,\n0\n"},
                   {"b.pse", header + "10 0 0 0 0 0\n1\n" + Tilt + " ,\n10\n"}};
    motion({"a.pse", "b.pse"}, {3});
    build();
    // Text after the version on the header line is ignored, so neither pose is reported and both
    // build as the short-header poses do.
    EXPECT_TRUE(prompter.texts().empty());
    EXPECT_EQ(rolls(0, 4), (std::vector<int>{0, 2, 5, 7, 10}));
    EXPECT_EQ(values(Tilt, 0, 4), (std::vector<float>{0, 2.5f, 5, 7.5f, 10}));
}
