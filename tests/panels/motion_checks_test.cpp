/*
 * Runs MotionChecks over in-memory keyframe motions: the per-joint speed limit looked up by USB
 * name, the too-fast step between keyframes, the rule on how long an ear may stay open, and the
 * messages with their order. The fixture's rebuild hook builds frames with a FrameBuilder over the
 * MemoryPoses files and reports whether the build completed; its last hook records each frame the
 * check shows. The checks work on the frames of that rebuild, so a build stopped by a missing pose
 * ends the check without Check OK.
 */
#include "panels/MotionChecks.h"

#include "motion/PoseFile.h"
#include "panels/FrameBuilder.h"
#include "panels/KeyframeList.h"
#include "support/FakeJoints.h"
#include "support/MemoryPoses.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const std::string Head1{KoruJoints[0].usbName};
const std::string TailPan{KoruJoints[19].usbName};
const std::string LeftEar{KoruJoints[KoruLeftEar].usbName};
// The right ear's entry follows the left ear's in KoruJoints.
const std::string RightEar{KoruJoints[KoruLeftEar + 1].usbName};

class Check : public ::testing::Test {
protected:
    void SetUp() override {
        // Held through unique_ptr, the MaxFrames array lives on the heap rather than in the
        // fixture.
        body = std::make_unique<std::array<BodyFrame, MaxFrames>>();
        // CurrentFrame is global, and the ear check leaves it at the frame it stopped at.
        CurrentFrame = 0;
        // The hooks in order: rebuild, two left empty, and the frame shown.
        checks.setHooks({[this] {
                             FrameBuilder builder(list, joints, poses, prompter, *body);
                             return checks.rebuild(builder).completed;
                         },
                         {},
                         {},
                         [this](int frame) { shown.push_back(frame); }});
    }

    // Keyframes named k0.pse, k1.pse... in /m, each with the joints given, the intervals between.
    void motion(const std::vector<std::vector<JointValue>>& keyframes,
                const std::vector<int>& intervals) {
        for (std::size_t k = 0; k < keyframes.size(); ++k) {
            const std::string path = "/m/k" + std::to_string(k) + ".pse";
            // Each pose is stored under its path in MemoryPoses, and each later keyframe's
            // interval is set on the keyframe before it is appended.
            poses.files[path] = writePose({}, keyframes[k]);
            if (k > 0)
                list.setLastInterval(intervals.at(k - 1));
            list.appendPose(path, path);
        }
    }

    KeyframeList list;
    FakeJoints joints;
    MemoryPoses poses;
    RecordingPrompter prompter;
    std::unique_ptr<std::array<BodyFrame, MaxFrames>> body;
    MotionChecks checks{list, joints, prompter};
    std::vector<int> shown; // every frame the check drew
};

const std::vector<std::string> CheckOK{"Check OK!"};

} // namespace

TEST(SpeedLimits, ByUsbNameWithTheSmallestForAnyOtherName) {
    EXPECT_EQ(speedLimitOf("/r1/c1-Joint2:11"), 2.92f);
    EXPECT_EQ(speedLimitOf("/r1/c1/c2/c3/c4-Joint2:14"), 9.3f);
    EXPECT_EQ(speedLimitOf("/r1/c1/c2/c3/e6-Joint4:16"), 30.0f);
    EXPECT_EQ(speedLimitOf("/r4/c1-Joint2:41"), 4.46f);
    EXPECT_EQ(speedLimitOf("/r5/c1/c2/c3-Joint2:53"), 4.84f);
    EXPECT_EQ(speedLimitOf("/r6/c2-Joint2:62"), 4.1f);
    // Matching is on the whole name and its case: a different path or an upper-case R falls to the
    // 0.01 default.
    EXPECT_EQ(speedLimitOf("/r6/c1-Joint2:62"), 0.01f);
    EXPECT_EQ(speedLimitOf("/R1/c1-Joint2:11"), 0.01f);
}

// 30 degrees in 10 steps is 3.0 a frame, above head1's 2.92.
TEST_F(Check, TheFirstTooFastJointIsReportedWithItsKeyframes) {
    // TailPan's 90 degrees in 10 steps is faster still, yet only the first fault found, head1's,
    // is reported.
    motion({{{Head1, 0}, {TailPan, 0}}, {{Head1, 30}, {TailPan, 90}}, {{Head1, 90}}}, {9, 9});
    checks.OnCheck();
    EXPECT_EQ(prompter.entries,
              (std::vector<RecordingPrompter::Entry>{
                  {RecordingPrompter::Entry::Message,
                   "Oops!\nIt seems Too Fast Motion\nPRM: /r1/c1-Joint2:11\nAt Keframe: 0: k0.pse "
                   "-> 1: k1.pse \ndx:3.000000 > LIMIT:2.920000",
                   MessageIcon::Warning}}));
    EXPECT_FALSE(checks.speedCheckPassed());
}

TEST_F(Check, ElevenStepsOfThirtyDegreesPass) {
    // Interval 10 gives 11 steps: 30 / 11 is about 2.73, under 2.92.
    motion({{{Head1, 0}}, {{Head1, -30}}}, {10});
    checks.OnCheck();
    EXPECT_EQ(prompter.texts(), CheckOK);
}

// One frame step: the step is the pose's value itself, 4.1 in single precision.
TEST_F(Check, AStepExactlyAtTheLimitPasses) {
    motion({{{TailPan, 0}}, {{TailPan, 4.1f}}}, {0});
    checks.OnCheck();
    EXPECT_EQ(prompter.texts(), CheckOK);
}

TEST_F(Check, AnUnlistedJointFailsPastAHundredthOfADegree) {
    // A step equal to 0.01 passes; the limit fails only a step greater than it.
    motion({{{"/r7/c1-Joint2:71", 0}}, {{"/r7/c1-Joint2:71", 0.01f}}}, {0});
    checks.OnCheck();
    EXPECT_EQ(prompter.texts(), CheckOK);

    // The list and the recorded messages are cleared before the second motion.
    list.clear();
    prompter.clear();
    motion({{{"/r7/c1-Joint2:71", 0}}, {{"/r7/c1-Joint2:71", 0.02f}}}, {0});
    checks.OnCheck();
    ASSERT_EQ(prompter.texts().size(), 1u);
    EXPECT_EQ(prompter.texts()[0],
              "Oops!\nIt seems Too Fast Motion\nPRM: /r7/c1-Joint2:71\nAt Keframe: 0: k0.pse -> 1: "
              "k1.pse \ndx:0.020000 > LIMIT:0.010000");
}

// Open in frames 0 to 15: frame 15 is the sixteenth open frame.
TEST_F(Check, AnEarOpenForSixteenFramesFailsAtFrameFifteen) {
    // The left ear holds 20 from frame 0 until keyframe 1 at frame 16.
    motion({{{LeftEar, 20}}, {{LeftEar, 0}}, {{LeftEar, 0}}}, {15, 5});
    EXPECT_FALSE(checks.CheckEars());
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{"Left Ear is Opened Too Long Time at frame 15 !"}));
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Warning);
    // CurrentFrame is left at the failing frame.
    EXPECT_EQ(CurrentFrame, 15);
}

// The view draws the frame the slider is left at: the ear message's, or the last frame examined.
TEST_F(Check, TheFrameTheEarRuleStoppedAtIsShown) {
    motion({{{LeftEar, 20}}, {{LeftEar, 0}}, {{LeftEar, 0}}}, {15, 5});
    checks.OnCheck();
    EXPECT_EQ(shown, std::vector<int>{15});
    shown.clear();
    list.clear();
    // Here the last frame, 31, is not examined, so the check runs through frame 30 and shows it.
    motion({{{LeftEar, 0}}, {{LeftEar, 20}}, {{LeftEar, 20}}}, {15, 14});
    checks.OnCheck();
    EXPECT_EQ(shown, std::vector<int>{30});
    EXPECT_EQ(CurrentFrame, 30);
}

TEST_F(Check, FifteenOpenOneClosedFifteenOpenPasses) {
    // Keyframes at 0, 15, 16 and 31: open 0 to 14, closed at 15, open 16 to 30, closed at 31,
    // never sixteen frames in a row.
    motion({{{RightEar, 20}}, {{RightEar, 0}}, {{RightEar, 20}}, {{RightEar, 0}}}, {14, 0, 14});
    checks.OnCheck();
    EXPECT_EQ(prompter.texts(), CheckOK);
}

TEST_F(Check, TheRightEarIsReportedToo) {
    motion({{{RightEar, 20}}, {{RightEar, 20}}}, {20});
    checks.OnCheck();
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{"Right Ear is Opened Too Long Time at frame 15 !"}));
}

// Frames 0 to 15 hold 0, frames 16 to 31 are open, and frame 31 is the last: not examined.
TEST_F(Check, AnEarOpenOnlyInTheLastSixteenFramesPasses) {
    motion({{{LeftEar, 0}}, {{LeftEar, 20}}, {{LeftEar, 20}}}, {15, 14});
    checks.OnCheck();
    EXPECT_EQ(prompter.texts(), CheckOK);
}

TEST_F(Check, ASpeedAndAnEarFaultGiveBothMessagesSpeedFirst) {
    // Head1 moves 60 degrees in 20 steps, 3.0 a frame, while the ear stays at 20 throughout.
    motion({{{LeftEar, 20}, {Head1, 0}}, {{LeftEar, 20}, {Head1, 60}}}, {19});
    checks.OnCheck();
    const std::vector<std::string> texts = prompter.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("Oops!\nIt seems Too Fast Motion\nPRM: /r1/c1-Joint2:11\n", 0), 0u);
    EXPECT_EQ(texts[1], "Left Ear is Opened Too Long Time at frame 15 !");
}

TEST_F(Check, FewerThanTwoKeyframesRebuildNothingAndPass) {
    motion({{{LeftEar, 20}}}, {});
    int builds = 0;
    // The rebuild hook is replaced with a counter, to show no build is attempted.
    checks.setHooks({[&] { return ++builds, true; }, {}, {}, {}});
    checks.OnCheck();
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(prompter.texts(), CheckOK);
}

TEST_F(Check, ABuildStoppedByAMissingPoseShowsNoCheckOK) {
    motion({{{Head1, 0}}, {{Head1, 1}}, {{Head1, 2}}}, {10, 10});
    checks.OnCheck();
    ASSERT_EQ(prompter.texts(), CheckOK);
    prompter.clear();
    // Removing k2 stops the next build at keyframe 2 with its message, and the check shows nothing
    // else.
    poses.files.erase("/m/k2.pse");
    checks.OnCheck();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Can't find file: /m/k2.pse"}));
}

TEST_F(Check, AnOrdinaryBuildChecksNothing) {
    motion({{{Head1, 0}}, {{Head1, 90}}}, {0});
    FrameBuilder builder(list, joints, poses, prompter, *body);
    // Called directly rather than through OnCheck, the rebuild reports nothing, though 90 degrees
    // in one step is too fast.
    checks.rebuild(builder);
    EXPECT_TRUE(prompter.entries.empty());
}
