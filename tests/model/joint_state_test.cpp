// The rules each joint operation applies, as the model's joints and the tests' joints in
// memory both take them from JointState; the registry's own tests (joint_values_test) show
// them through rkCoordinate.

#include "model/JointState.h"

#include <gtest/gtest.h>


namespace {

// An ear: limits -10 to 40, rests at 0 or 20.
JointState ear() {
    JointState joint;
    joint.limits = {true, -10, 40, true, 0, 20};
    return joint;
}

struct SnapCase {
    float value;
    float rest;
};

class SetSnaps : public ::testing::TestWithParam<SnapCase> {};

} // namespace

// 10.0 rests at 0 (a tie), 10.9 at 20 (10 against 9 whole degrees), 15 at 20, -4 at 0; a value
// beyond the limits is clamped before it snaps (55 -> 40 -> 20).
INSTANTIATE_TEST_SUITE_P(Ear, SetSnaps,
                         ::testing::Values(SnapCase{10.0f, 0}, SnapCase{10.9f, 20},
                                           SnapCase{15, 20}, SnapCase{-4, 0}, SnapCase{55, 20}));

TEST_P(SetSnaps, SetClampsThenSnapsAndWritesTheFrame) {
    JointState joint = ear();
    joint.set(GetParam().value, 3);
    EXPECT_EQ(joint.value, GetParam().rest);
    EXPECT_EQ(joint.at(3), GetParam().rest);
}

TEST(JointRules, ReleaseSnapsWithoutRewritingTheBuffer) {
    JointState joint = ear();
    joint.drag(12.5f, 0, 4);
    joint.release();
    EXPECT_EQ(joint.value, 20.0f);
    EXPECT_EQ(joint.at(4), 12.5f);
}
