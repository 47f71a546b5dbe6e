// The table of the Koru's joints: the names, order, captions and start values every joint
// list and the model builder take from it, and the model file's one different locator.

#include "model/KoruJoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(RobotFacts, TwentyJointsInByteOrderOfTheirNamesEachBeforeThoseBelowIt) {
    ASSERT_EQ(KoruJoints.size(), 20u);
    for (std::size_t p = 1; p < KoruJoints.size(); ++p)
        EXPECT_LT(std::string(KoruJoints[p - 1].usbName), std::string(KoruJoints[p].usbName)) << p;
    // Fixed positions are pinned because the other tests index the table by number, for example 3
    // for the mouth start value and 4 and 5 for the ears.
    EXPECT_EQ(KoruJoints[0].usbName, "/r1/c1-Joint2:11");
    EXPECT_EQ(KoruJoints[3].usbName, "/r1/c1/c2/c3/c4-Joint2:14");
    EXPECT_EQ(KoruJoints[4].usbName, "/r1/c1/c2/c3/e5-Joint4:15");
    EXPECT_EQ(KoruJoints[10].usbName, "/r3/c1/c2-Joint2:32");
    EXPECT_EQ(KoruJoints[17].usbName, "/r5/c1/c2/c3-Joint2:53");
}

// Entry 19 alone has a fileLocator that differs from its usbName: the model file calls it c1 while
// the registry key is c2. The loop confirms that all nineteen other entries use the same string
// for both.
TEST(RobotFacts, TheModelFileNamesTheTailPanC1WhileItRegistersAsC2) {
    EXPECT_EQ(KoruJoints[19].usbName, "/r6/c2-Joint2:62");
    EXPECT_EQ(KoruJoints[19].fileLocator, "/r6/c1-Joint2:62");
    for (std::size_t p = 0; p < 19; ++p)
        EXPECT_EQ(KoruJoints[p].fileLocator, KoruJoints[p].usbName) << p;
}

// relativeNameOf drops the receptor prefix only for entries that carry a receptor, such as /r2 and
// /r4 here, and returns head and tail names whole. The twelve entries with a receptor match the
// three joints listed under each of r2 to r5.
TEST(RobotFacts, LegJointsAreNamedBelowTheirReceptor) {
    EXPECT_EQ(relativeNameOf(KoruJoints[7]), "/c1/c2-Joint2:22");
    EXPECT_EQ(KoruJoints[7].receptor, "/r2");
    EXPECT_EQ(relativeNameOf(KoruJoints[12]), "/c1-Joint2:41");
    EXPECT_EQ(KoruJoints[12].receptor, "/r4");
    EXPECT_EQ(relativeNameOf(KoruJoints[0]), "/r1/c1-Joint2:11");
    // Requires exactly twenty entries whose usbName strings rise strictly under std::string
    // comparison, which compares bytes. So "/r1/c1-Joint2:11" sorts before "/r1/c1/c2-Joint2:12",
    // because '-' is below '/'. The ASSERT stops the test before the loop indexes a short table,
    // and the streamed p names the failing pair.
    EXPECT_EQ(relativeNameOf(KoruJoints[18]), "/r6/c1-Joint2:61");
    const int legJoints =
        static_cast<int>(std::count_if(KoruJoints.begin(), KoruJoints.end(),
                                       [](const KoruJoint& j) { return !j.receptor.empty(); }));
    EXPECT_EQ(legJoints, 12);
}

// The expected value is chosen by position: p 3 expects -3, p 18 expects 5 and every other
// position 0. Exact float equality holds because all three values are exactly representable.
TEST(RobotFacts, MouthStartsAtMinusThreeTailTiltAtFiveTheRestAtZero) {
    for (std::size_t p = 0; p < KoruJoints.size(); ++p) {
        const float expected = p == 3 ? -3.0f : p == 18 ? 5.0f : 0.0f;
        EXPECT_EQ(KoruJoints[p].startValue, expected) << p;
    }
    EXPECT_EQ(KoruJoints[KoruMouth].caption, "Head: Mouth");
    EXPECT_EQ(KoruJoints[KoruTailTilt].caption, "Tail: Tilt");
}

// twoState is true only at positions 4 and 5, the e5 and e6 joints. EarStateA and EarStateB are
// the two values such a joint takes, and the model test sets both on the built ears.
TEST(RobotFacts, OnlyTheEarsAreTwoState) {
    for (std::size_t p = 0; p < KoruJoints.size(); ++p)
        EXPECT_EQ(KoruJoints[p].twoState, p == 4 || p == 5) << p;
    EXPECT_EQ(EarStateA, 0.0f);
    EXPECT_EQ(EarStateB, 20.0f);
}

// koruJointPosition matches usbName only, so the tail pan is found at 19 under its c2 name and
// gives nullopt under the file's c1 locator. Leg captions count J1 to J3 from a leg's first
// position, as KoruLeftRearLeg + 2 giving J3 shows.
TEST(RobotFacts, CaptionsAndThePositionOfAName) {
    EXPECT_EQ(KoruJoints[1].caption, "Head: Pan");
    EXPECT_EQ(KoruJoints[5].caption, "Head: Right Ear");
    EXPECT_EQ(KoruJoints[KoruLeftRearLeg + 2].caption, "Left Rear Leg: J3");
    EXPECT_EQ(KoruJoints[KoruRightFrontLeg].caption, "Right Front Leg: J1");
    EXPECT_EQ(KoruJoints[19].caption, "Tail: Pan");
    EXPECT_EQ(koruJointPosition("/r6/c2-Joint2:62"), 19);
    EXPECT_EQ(koruJointPosition("/r6/c1-Joint2:62"), std::nullopt);
}
