// The mouse, the keys and the camera as plain event values move them, without a widget.
#include "model/JointState.h"
#include "motion/EditedFlags.h"
#include "support/MemorySettings.h"
#include "view/NavigationController.h"
#include "view/UserViewPoint.h"

#include <gtest/gtest.h>

// Pressing the left button stores the press point and sets the left flag. Each move while it is
// down replaces the stored point. Release clears the flag and resets the point to 0,0, so a later
// drag never measures from an old position.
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

// With no button down a move is not recorded. The stored point stays at 0,0, the outcome asks for
// neither a redraw nor a drag, and the camera keeps its default rotation.
TEST(NavigationController, AMoveWithNoButtonDownChangesNothing) {
    ViewCamera camera;
    NavigationController navigation(camera);
    const NavigationOutcome outcome = navigation.pointerMoved(50, 60);
    EXPECT_EQ(navigation.lastX(), 0);
    EXPECT_EQ(navigation.lastY(), 0);
    EXPECT_FALSE(outcome.redraw);
    EXPECT_FALSE(outcome.drag);
    EXPECT_EQ(camera.rotationX, 0.0f);
}

// Orbiting is 0.6 degrees per pixel with the sign reversed. dx = 90 - 100 = -10 gives rotationX
// +6, and dy = 95 - 100 = -5 gives rotationY +3, while eyeZ keeps its default 10. The status line
// prints every camera value with four decimals, and eyeY shows its default 0.3.
TEST(NavigationController, LeftDragOrbitsBySixTenthsOfADegreeAPixel) {
    ViewCamera camera;
    NavigationController navigation(camera);
    navigation.buttonDown(PointerButton::Left, 100, 100);
    // 10 pixels left and 5 up.
    const NavigationOutcome outcome = navigation.pointerMoved(90, 95);
    EXPECT_TRUE(outcome.cameraChanged);
    EXPECT_TRUE(outcome.redraw);
    EXPECT_FLOAT_EQ(camera.rotationX, 6.0f);
    EXPECT_FLOAT_EQ(camera.rotationY, 3.0f);
    EXPECT_EQ(camera.eyeZ, 10.0f);
    ASSERT_TRUE(outcome.status);
    EXPECT_EQ(*outcome.status, "Eye x:0.0000 y:0.3000 z:10.0000  Rot x:6.0000 y:3.0000");
    // The next step counts from where the last one ended.
    navigation.pointerMoved(95, 95);
    EXPECT_FLOAT_EQ(camera.rotationX, 3.0f);
}

// Shift with the left button pans instead of orbiting, at 0.02 per pixel. dx = +10 moves eyeX from
// 0 to 0.2, and dy = -10, a move up, raises eyeY from its default 0.3 to 0.5. eyeZ and the
// rotations stay where they were.
TEST(NavigationController, ShiftPansInTheScreenPlaneAndCtrlOverTheFloor) {
    ViewCamera camera;
    NavigationController navigation(camera);
    navigation.keyDown(ViewKeyShift);
    navigation.buttonDown(PointerButton::Left, 100, 100);
    NavigationOutcome outcome = navigation.pointerMoved(110, 90);
    EXPECT_FLOAT_EQ(camera.eyeX, 0.2f);
    EXPECT_FLOAT_EQ(camera.eyeY, 0.5f);
    EXPECT_EQ(camera.eyeZ, 10.0f);
    EXPECT_EQ(camera.rotationX, 0.0f);
    EXPECT_EQ(*outcome.status, "Eye x:0.2000 y:0.5000 z:10.0000  Rot x:0.0000 y:0.0000");

    // Shift is released but the button is not, so the next move is still measured from 110,90.
    // With Ctrl, dx = +10 moves eyeX from 0.2 to 0.4 and dy = -10 takes eyeZ from 10 to 9.8,
    // leaving eyeY at 0.5. Vertical motion goes into depth rather than height.
    navigation.keyUp(ViewKeyShift);
    navigation.keyDown(ViewKeyCtrl);
    outcome = navigation.pointerMoved(120, 80);
    EXPECT_FLOAT_EQ(camera.eyeX, 0.4f);
    EXPECT_FLOAT_EQ(camera.eyeY, 0.5f);
    EXPECT_FLOAT_EQ(camera.eyeZ, 9.8f);
    EXPECT_EQ(*outcome.status, "Eye x:0.4000 y:0.5000 z:9.8000  Rot x:0.0000 y:0.0000");
}

TEST(NavigationController, ANotchOfTheWheelMovesTheEyeByOne) {
    ViewCamera camera;
    NavigationController navigation(camera);
    // One notch is a wheel delta of 120 and moves the eye 1 toward the scene, so eyeZ goes from 10
    // to 9. The delta -240 is two notches back: 9 + 2 = 11.
    NavigationOutcome outcome = navigation.wheel(120);
    EXPECT_TRUE(outcome.redraw);
    EXPECT_EQ(camera.eyeZ, 9.0f);
    // The status line shows the camera after every change of it, the wheel's too.
    EXPECT_EQ(outcome.status, "Eye x:0.0000 y:0.3000 z:9.0000  Rot x:0.0000 y:0.0000");
    navigation.wheel(-240);
    EXPECT_EQ(camera.eyeZ, 11.0f);
}

// The float factor lies a little below 0.02: 5 pixels give 2 degrees, 10 give 5.
TEST(NavigationController, JointStepsAreWholeDegreesTruncatedTowardZero) {
    // These are the expected magnitudes for 1 to 10 pixels. The loop checks each negative count
    // against the negated value, which holds only because truncation goes toward zero; flooring
    // would give -1 for -1 pixel instead of 0.
    const int expected[10] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5};
    for (int pixels = 1; pixels <= 10; ++pixels) {
        EXPECT_EQ(NavigationController::jointStep(pixels), expected[pixels - 1]) << pixels;
        EXPECT_EQ(NavigationController::jointStep(-pixels), -expected[pixels - 1]) << pixels;
    }
}

// A right press returns pickAt with the press point, so the caller can pick what lies there. Until
// picked() reports a result, pickedId holds NoPickYet. After picked(7), the release hands back
// that id as releaseId and asks for a redraw.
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

// A right drag with a picked joint returns a JointDrag and leaves the camera alone.
TEST(NavigationController, AJointDragTakesItsSignsAfterTheFirstStepAndKeepsThemForTheNext) {
    ViewCamera camera;
    NavigationController navigation(camera);
    navigation.buttonDown(PointerButton::Right, 50, 50);
    navigation.picked(7);
    // 10 pixels left and 3 down: 5 and -1 degrees with the starting signs.
    NavigationOutcome outcome = navigation.pointerMoved(40, 53);
    ASSERT_TRUE(outcome.drag);
    EXPECT_EQ(outcome.drag->pickedId, 7);
    EXPECT_EQ(outcome.drag->jointStepX, 5);
    EXPECT_EQ(outcome.drag->jointStepY, -1);
    EXPECT_FALSE(outcome.drag->body);
    EXPECT_FALSE(outcome.cameraChanged);
    // takeDragSigns asks the caller to supply the signs through setDragSigns. After that call
    // dragSignsTaken is true, and later steps of the same drag stop asking.
    EXPECT_TRUE(outcome.takeDragSigns);
    navigation.setDragSigns(-1, 1);
    EXPECT_TRUE(navigation.dragSignsTaken());

    outcome = navigation.pointerMoved(35, 53);
    // The starting signs turned the first leftward move into +5. With the signs given by
    // setDragSigns(-1, 1), a move left of -5 pixels (2 degrees) now yields -2.
    EXPECT_EQ(outcome.drag->jointStepX, -2);
    EXPECT_FALSE(outcome.takeDragSigns);
    navigation.buttonUp(PointerButton::Right);

    // The next drag starts with the signs of this one.
    navigation.buttonDown(PointerButton::Right, 50, 50);
    // A new press clears dragSignsTaken but keeps the signs. A 10 pixel move left now gives -5,
    // and the caller is asked for the signs again.
    EXPECT_FALSE(navigation.dragSignsTaken());
    outcome = navigation.pointerMoved(40, 50);
    EXPECT_EQ(outcome.drag->jointStepX, -5);
    EXPECT_TRUE(outcome.takeDragSigns);
}

// Picking BodyId makes the drag a body turn. Pitch and roll come back as doubles scaled from the
// pixel move, with no truncation to whole degrees, and the module move stays zero.
TEST(NavigationController, TheBodyTurnsInPitchAndRollWithoutTruncation) {
    ViewCamera camera;
    NavigationController navigation(camera);
    navigation.buttonDown(PointerButton::Right, 50, 50);
    navigation.picked(NavigationController::BodyId);
    const NavigationOutcome outcome = navigation.pointerMoved(40, 55);
    ASSERT_TRUE(outcome.drag);
    EXPECT_TRUE(outcome.drag->body);
    // 300 and -150 times the float nearest 0.02, 0.0199999995529651641845703125.
    EXPECT_DOUBLE_EQ(outcome.drag->bodyPitchStep, 5.99999986588954925537109375);
    EXPECT_DOUBLE_EQ(outcome.drag->bodyRollStep, -2.999999932944774627685546875);
    EXPECT_EQ(outcome.drag->moduleMoveX, 0.0f);
}

// Picking 514 gives a module move of 0.02 per pixel against the pixel direction: dx = -10 gives
// +0.2 and dy = +5 gives -0.1. With Shift held, the same dx = -10 and dy = +5 give the opposite,
// -0.2 and +0.1.
TEST(NavigationController, ALegModuleMovesByTheFactorAndTheOtherWayWithShift) {
    ViewCamera camera;
    NavigationController navigation(camera);
    navigation.buttonDown(PointerButton::Right, 50, 50);
    navigation.picked(514);
    NavigationOutcome outcome = navigation.pointerMoved(40, 55);
    EXPECT_FLOAT_EQ(outcome.drag->moduleMoveX, 0.2f);
    EXPECT_FLOAT_EQ(outcome.drag->moduleMoveY, -0.1f);
    EXPECT_FALSE(outcome.drag->body);
    navigation.keyDown(ViewKeyShift);
    outcome = navigation.pointerMoved(30, 60);
    EXPECT_FLOAT_EQ(outcome.drag->moduleMoveX, -0.2f);
    EXPECT_FLOAT_EQ(outcome.drag->moduleMoveY, 0.1f);
}

TEST(NavigationController, WithBothButtonsDownTheCameraMovesFirstAndTheDragSeesNoMovement) {
    ViewCamera camera;
    NavigationController navigation(camera);
    navigation.buttonDown(PointerButton::Left, 100, 100);
    navigation.buttonDown(PointerButton::Right, 100, 100);
    navigation.picked(7);
    // The left orbit takes the -10 pixels (6 degrees) and updates the stored point first. The
    // joint drag computed in the same call therefore sees no movement and steps 0.
    const NavigationOutcome outcome = navigation.pointerMoved(90, 100);
    EXPECT_TRUE(outcome.cameraChanged);
    EXPECT_FLOAT_EQ(camera.rotationX, 6.0f);
    ASSERT_TRUE(outcome.drag);
    EXPECT_EQ(outcome.drag->jointStepX, 0);
}

TEST(NavigationController, AStepThatWouldCrossALimitLeavesTheJoint) {
    // PoseEdited is a global counter. It is zeroed before the drags and again at the end so that
    // other tests do not see it.
    PoseEdited = 0;
    JointState joint;
    joint.limits.limited = true;
    joint.limits.lower = -10;
    joint.limits.upper = 10;
    joint.set(8, 0);
    ViewCamera camera;
    NavigationController navigation(camera);
    navigation.buttonDown(PointerButton::Right, 50, 50);
    navigation.picked(3);
    // 10 pixels: 5 degrees, past the upper limit.
    JointDrag drag = *navigation.pointerMoved(40, 50).drag;
    // dragPicked checks the step against the joint's limits. 8 + 5 = 13 is past the upper limit of
    // 10, so the value stays 8 and nothing is counted as edited.
    dragPicked(drag.pickedId, &joint, drag.jointStepX, drag.jointStepY, 0);
    EXPECT_EQ(joint.value, 8.0f);
    EXPECT_EQ(PoseEdited, 0);
    // 3 pixels: 1 degree, within it.
    drag = *navigation.pointerMoved(37, 50).drag;
    // From 40 to 37 is 3 pixels, which is 1 degree. 8 + 1 = 9 lies within -10..10, so both value
    // and at(0) become 9 and PoseEdited counts one edit.
    dragPicked(drag.pickedId, &joint, drag.jointStepX, drag.jointStepY, 0);
    EXPECT_EQ(joint.value, 9.0f);
    EXPECT_EQ(joint.at(0), 9.0f);
    EXPECT_EQ(PoseEdited, 1);
    PoseEdited = 0;
}

TEST(NavigationController, EveryKeyShowsTheDebugValuesAndTheirKeysMoveThem) {
    ViewCamera camera;
    NavigationController navigation(camera);
    // Any key, even one with no action, returns the debug line of five values with four decimals.
    EXPECT_EQ(navigation.keyDown(ViewKeyOther).status,
              "Debug X:0.0000 Y:0.0000 Z:0.0000 S1:0.0000 S2:0.0000");
    navigation.keyDown('A');
    navigation.keyDown('A');
    navigation.keyDown('X');
    navigation.keyDown('D');
    navigation.keyDown('V');
    const KeyOutcome outcome = navigation.keyDown('G');
    // After these six presses X stands at 0.02 and each of the other four at one hundredth, up or
    // down. None of these letter keys asks for a command.
    EXPECT_EQ(outcome.status, "Debug X:0.0200 Y:-0.0100 Z:0.0100 S1:-0.0100 S2:0.0100");
    EXPECT_EQ(outcome.command, KeyCommand::None);
    navigation.keyDown('Z');
    navigation.keyDown('S');
    navigation.keyDown('C');
    navigation.keyDown('F');
    // The next five presses take Y, Z, S1 and S2 back to zero and bring X down to 0.01.
    EXPECT_EQ(navigation.keyDown('B').status,
              "Debug X:0.0100 Y:0.0000 Z:0.0000 S1:0.0000 S2:0.0000");
    // Shift and Ctrl show it too, and set their flags until released.
    EXPECT_EQ(navigation.keyDown(ViewKeyShift).status,
              "Debug X:0.0100 Y:0.0000 Z:0.0000 S1:0.0000 S2:0.0000");
    navigation.keyDown(ViewKeyCtrl);
    EXPECT_TRUE(navigation.modifiers().shift);
    EXPECT_TRUE(navigation.modifiers().ctrl);
    // modifiers() holds the Shift and Ctrl flags separately, so releasing one leaves the other
    // set.
    navigation.keyUp(ViewKeyShift);
    EXPECT_FALSE(navigation.modifiers().shift);
    EXPECT_TRUE(navigation.modifiers().ctrl);
    navigation.keyUp(ViewKeyCtrl);
    EXPECT_FALSE(navigation.modifiers().ctrl);
}

TEST(NavigationController, FunctionKeysAndLAskForTheirCommands) {
    ViewCamera camera;
    NavigationController navigation(camera);
    // Each of these keys returns its own KeyCommand in the outcome, where the letter keys above
    // returned None.
    EXPECT_EQ(navigation.keyDown(ViewKeyF8).command, KeyCommand::InstallMotionFolder);
    EXPECT_EQ(navigation.keyDown(ViewKeyF9).command, KeyCommand::MakeMotionFromJointData);
    EXPECT_EQ(navigation.keyDown(ViewKeyF11).command, KeyCommand::SwitchBaseTurn);
    EXPECT_EQ(navigation.keyDown(ViewKeyF12).command, KeyCommand::MakeWalkMotion);
    EXPECT_EQ(navigation.keyDown('L').command, KeyCommand::SwitchMidiDropTarget);
}

TEST(NavigationController, HomePutsTheCameraWhereTheViewStarts) {
    ViewCamera camera;
    camera.eyeX = 2.5f;
    camera.eyeZ = 4.0f;
    camera.rotationY = 33.0f;
    camera.fieldOfView = 45.0f;
    NavigationController navigation(camera);
    // home() overwrites every camera field, the lens and clip planes included, with the starting
    // values: eye 0, 0.3, 10, rotations 0, field of view 30, near plane 1, far plane 60.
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

TEST(UserViewPoint, NothingRecordedJumpsHome) {
    MemorySettings settings;
    ViewCamera camera;
    camera.eyeX = 1.0f;
    camera.rotationX = 20.0f;
    camera.fieldOfView = 45.0f;
    NavigationController navigation(camera);
    // With nothing stored, the frame that is read puts the camera exactly on a default ViewCamera,
    // and the jump asks for a redraw.
    EXPECT_TRUE(navigation.jumpTo(readUserViewPoint(settings)).redraw);
    ViewCamera home;
    EXPECT_EQ(camera.eyeX, home.eyeX);
    EXPECT_EQ(camera.eyeY, home.eyeY);
    EXPECT_EQ(camera.eyeZ, home.eyeZ);
    EXPECT_EQ(camera.rotationX, home.rotationX);
    EXPECT_EQ(camera.fieldOfView, home.fieldOfView);
}

TEST(UserViewPoint, RecordWritesTheFiveValuesAsTextAndJumpRestoresThem) {
    MemorySettings settings;
    // Each of the five values is written as text with six decimals in the 4000View section, under
    // a key made of UserViewPoint1 and the field name.
    recordUserViewPoint(settings, {1.5f, -2.25f, 7.0f, 30.0f, -15.0f});
    EXPECT_EQ(settings.getString("4000View", "UserViewPoint1EyeX", ""), "1.500000");
    EXPECT_EQ(settings.getString("4000View", "UserViewPoint1EyeY", ""), "-2.250000");
    EXPECT_EQ(settings.getString("4000View", "UserViewPoint1EyeZ", ""), "7.000000");
    EXPECT_EQ(settings.getString("4000View", "UserViewPoint1RotX", ""), "30.000000");
    EXPECT_EQ(settings.getString("4000View", "UserViewPoint1RotY", ""), "-15.000000");

    ViewCamera camera;
    camera.fieldOfView = 45.0f;
    NavigationController navigation(camera);
    // jumpTo sets only the eye and the rotations from the frame.
    navigation.jumpTo(readUserViewPoint(settings));
    EXPECT_EQ(camera.eyeX, 1.5f);
    EXPECT_EQ(camera.eyeY, -2.25f);
    EXPECT_EQ(camera.eyeZ, 7.0f);
    EXPECT_EQ(camera.rotationX, 30.0f);
    EXPECT_EQ(camera.rotationY, -15.0f);
    // The lens is not part of the view point.
    EXPECT_EQ(camera.fieldOfView, 45.0f);
}

TEST(UserViewPoint, AStoredValueThatIsNotANumberReadsAsZero) {
    MemorySettings settings;
    recordUserViewPoint(settings, {1.5f, 2.0f, 7.0f, 30.0f, -15.0f});
    settings.setString("4000View", "UserViewPoint1EyeY", "high");
    // Only the field holding text that is not a number falls back to 0. The other fields still
    // read their stored values.
    const CameraFrame read = readUserViewPoint(settings);
    EXPECT_EQ(read.eyeX, 1.5f);
    EXPECT_EQ(read.eyeY, 0.0f);
    EXPECT_EQ(read.eyeZ, 7.0f);
}

TEST(UserViewPoint, AStoredValueBeyondTheFloatRangeReadsAsZero) {
    MemorySettings settings;
    recordUserViewPoint(settings, {1.5f, 2.0f, 7.0f, 30.0f, -15.0f});
    settings.setString("4000View", "UserViewPoint1EyeZ", "1e300");
    settings.setString("4000View", "UserViewPoint1RotY", "-1e39");
    // 1e300 and -1e39 both parse as numbers but lie outside the float range, so those two fields
    // read as 0. eyeY and rotationX keep their stored values.
    const CameraFrame read = readUserViewPoint(settings);
    EXPECT_EQ(read.eyeY, 2.0f);
    EXPECT_EQ(read.eyeZ, 0.0f);
    EXPECT_EQ(read.rotationX, 30.0f);
    EXPECT_EQ(read.rotationY, 0.0f);
}

// The wheel, Home Position and Jump to User View Point change the camera as a drag does, and
// the status line shows it after each of them.
TEST(NavigationController, EveryCameraChangeGivesTheCameraText) {
    ViewCamera camera;
    NavigationController navigation(camera);
    // Thirty notches forward: 10 - 30 = -20.
    NavigationOutcome outcome;
    // Nothing clamps eyeZ: thirty steps of -1 pass zero and end at -20.
    for (int notch = 0; notch < 30; ++notch)
        outcome = navigation.wheel(120);
    EXPECT_EQ(outcome.status, "Eye x:0.0000 y:0.3000 z:-20.0000  Rot x:0.0000 y:0.0000");
    EXPECT_EQ(navigation.home().status, "Eye x:0.0000 y:0.3000 z:10.0000  Rot x:0.0000 y:0.0000");
    MemorySettings settings;
    // The rotations are printed as stored, not reduced to a single turn, and 21.9 prints as
    // 21.9000 at four decimals.
    recordUserViewPoint(settings, {-24.0f, 21.9f, -16.0f, -1991.9995f, -1770.0f});
    EXPECT_EQ(navigation.jumpTo(readUserViewPoint(settings)).status,
              "Eye x:-24.0000 y:21.9000 z:-16.0000  Rot x:-1991.9995 y:-1770.0000");
}
