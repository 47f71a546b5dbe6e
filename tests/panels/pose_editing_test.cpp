/*
 * Tests the pose-editing helpers on a TwentyJoints fixture with no dialog: caption lookup by joint
 * path, reset to default values, swapping and copying legs, and the text and parsing of joint
 * values. A leg is three consecutive rows, so the fixture's setLeg and leg write and read rows
 * firstRow to firstRow + 2, and the four leg constants name each leg's first row.
 */
#include "TwentyJoints.h"

#include "panels/PoseEditing.h"

#include <gtest/gtest.h>

namespace {

constexpr int LeftFront = 6, LeftRear = 9, RightFront = 12, RightRear = 15;

class PoseEditing : public ::testing::Test {
protected:
    void setLeg(int firstRow, float j1, float j2, float j3) {
        TwentyJoints::set(firstRow, j1);
        TwentyJoints::set(firstRow + 1, j2);
        TwentyJoints::set(firstRow + 2, j3);
    }
    std::vector<float> leg(int firstRow) {
        return {TwentyJoints::value(firstRow), TwentyJoints::value(firstRow + 1),
                TwentyJoints::value(firstRow + 2)};
    }
    // Built anew for every test; its registry is what the helpers under test are given.
    TwentyJoints joints;
};

} // namespace

// usbMap iterates in the same order as TwentyJoints names, with exactly 20 entries, and a path
// outside the registry has no caption.
TEST_F(PoseEditing, CaptionTableFollowsTheRegistryOrder) {
    int row = 0;
    for (const auto& entry : rkCoordinate::usbMap)
        EXPECT_EQ(entry.first, TwentyJoints::name(row++));
    EXPECT_EQ(row, 20);
    EXPECT_EQ(captionOfJoint("/r6/c2-Joint2:62"), "Tail: Pan");
    EXPECT_FALSE(captionOfJoint("/r9/c1-Joint2:91"));
}

TEST_F(PoseEditing, ResetLeavesMouthAtMinusThreeTailTiltAtFiveRestAtZero) {
    for (int row = 0; row < 20; ++row)
        TwentyJoints::set(row, 33);
    resetJoints(joints.registry);
    for (int row = 0; row < 20; ++row) {
        float expected = row == 3 ? -3.0f : row == 18 ? 5.0f : 0.0f;
        EXPECT_EQ(TwentyJoints::value(row), expected) << TwentyJoints::name(row);
    }
}

TEST_F(PoseEditing, FrontSwapExchangesTheSides) {
    setLeg(LeftFront, 10, 20, 30);
    setLeg(RightFront, 1, 2, 3);
    swapLegs(joints.registry, Leg::LeftFront, Leg::RightFront);
    EXPECT_EQ(leg(LeftFront), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(leg(RightFront), (std::vector<float>{10, 20, 30}));
}

// copyLeg copies its first leg onto its second: LeftFront onto RightFront, then RightRear onto
// LeftRear.
TEST_F(PoseEditing, CopyFromLeftLeavesTheLeftSide) {
    setLeg(LeftFront, 10, 20, 30);
    setLeg(RightFront, 1, 2, 3);
    copyLeg(joints.registry, Leg::LeftFront, Leg::RightFront);
    EXPECT_EQ(leg(LeftFront), (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(leg(RightFront), (std::vector<float>{10, 20, 30}));

    setLeg(LeftRear, -5, 6, -7);
    setLeg(RightRear, 8, 9, 10);
    copyLeg(joints.registry, Leg::RightRear, Leg::LeftRear);
    EXPECT_EQ(leg(LeftRear), (std::vector<float>{8, 9, 10}));
}

TEST(PoseValueText, SixDecimalsOrTruncatedTowardZero) {
    EXPECT_EQ(jointValueText(12.5f, true), "12.500000");
    EXPECT_EQ(jointValueText(12.5f, false), "12");
    EXPECT_EQ(jointValueText(-12.5f, false), "-12");
    // -0.7 gives "0", not "-0": the value is cut toward zero before printing.
    EXPECT_EQ(jointValueText(-0.7f, false), "0");
}

// Leading spaces are skipped and parsing stops at the first non-digit; text with no number, or an
// empty string, gives 0.
TEST(PoseValueText, TypedValueTakesItsLeadingWholeNumber) {
    EXPECT_EQ(leadingInt("12.7"), 12);
    EXPECT_EQ(leadingInt(" -4x"), -4);
    EXPECT_EQ(leadingInt("abc"), 0);
    EXPECT_EQ(leadingInt(""), 0);
}
