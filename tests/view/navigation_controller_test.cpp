// The mouse's state as plain event values move it, without a widget.
#include "view/NavigationController.h"

#include <gtest/gtest.h>

TEST(NavigationController, LeftButtonRemembersThePointUntilItIsReleased) {
    ViewCamera camera;
    NavigationController navigation(camera);
    navigation.buttonDown(PointerButton::Left, 120, 45);
    EXPECT_TRUE(navigation.leftDown());
    EXPECT_EQ(navigation.lastX(), 120);
    EXPECT_EQ(navigation.lastY(), 45);
    navigation.pointerMoved(130, 40);
    EXPECT_EQ(navigation.lastX(), 130);
    navigation.buttonUp(PointerButton::Left);
    EXPECT_FALSE(navigation.leftDown());
    EXPECT_EQ(navigation.lastX(), 0);
    EXPECT_EQ(navigation.lastY(), 0);
}

TEST(NavigationController, AMoveWithNoButtonDownIsNotRemembered) {
    ViewCamera camera;
    NavigationController navigation(camera);
    navigation.pointerMoved(50, 60);
    EXPECT_EQ(navigation.lastX(), 0);
    EXPECT_EQ(navigation.lastY(), 0);
}

TEST(NavigationController, RightButtonAsksForAPickThereAndItsReleaseSnapsThePickedJoint) {
    ViewCamera camera;
    NavigationController navigation(camera);
    EXPECT_EQ(navigation.pickedId(), NavigationController::NoPickYet);
    const NavigationOutcome down = navigation.buttonDown(PointerButton::Right, 200, 150);
    ASSERT_TRUE(down.pickAt);
    EXPECT_EQ(down.pickAt->first, 200);
    EXPECT_EQ(down.pickAt->second, 150);
    EXPECT_TRUE(navigation.rightDown());
    EXPECT_FALSE(navigation.dragSignsTaken());
    navigation.picked(7);
    const NavigationOutcome up = navigation.buttonUp(PointerButton::Right);
    EXPECT_FALSE(navigation.rightDown());
    ASSERT_TRUE(up.releaseId);
    EXPECT_EQ(*up.releaseId, 7);
    EXPECT_TRUE(up.redraw);
}

TEST(NavigationController, DragSignsStartPositiveAndShiftAndCtrlFollowTheKeys) {
    ViewCamera camera;
    NavigationController navigation(camera);
    EXPECT_EQ(navigation.dragSignX(), 1);
    EXPECT_EQ(navigation.dragSignY(), 1);
    navigation.setModifiers({true, false});
    EXPECT_TRUE(navigation.modifiers().shift);
    EXPECT_FALSE(navigation.modifiers().ctrl);
}

TEST(NavigationController, HomePutsTheCameraWhereTheViewStarts) {
    ViewCamera camera;
    camera.eyeX = 2.5f;
    camera.eyeZ = 4.0f;
    camera.rotationY = 33.0f;
    camera.fieldOfView = 45.0f;
    NavigationController navigation(camera);
    const NavigationOutcome outcome = navigation.home();
    EXPECT_TRUE(outcome.cameraChanged);
    EXPECT_EQ(camera.eyeX, 0.0f);
    EXPECT_EQ(camera.eyeY, 0.3f);
    EXPECT_EQ(camera.eyeZ, 10.0f);
    EXPECT_EQ(camera.rotationX, 0.0f);
    EXPECT_EQ(camera.rotationY, 0.0f);
    EXPECT_EQ(camera.fieldOfView, 30.0f);
    EXPECT_EQ(camera.nearPlane, 1.0f);
    EXPECT_EQ(camera.farPlane, 60.0f);
}
