#include "view/NavigationController.h"

#include "model/Timelines.h"
#include "platform/TextFormat.h"

#include <cmath>

namespace {

// The program's factor for a pixel of mouse movement is a float, a little below 0.02; the
// products with it are formed in double and only then stored, so 5 pixels turn a joint by
// 2 degrees, not 3.
constexpr float PixelFactor = 0.02f;
// Degrees a pixel is worth before the factor: 0.6 degrees a pixel in all.
constexpr int DegreesScale = 30;
// One notch (120) moves the eye by 1.0.
constexpr double WheelFactor = 0.008333334;
constexpr float DebugStep = 0.01f;

// value + count x scale x factor, stored as a float.
float moved(float value, int count, int scale = 1) {
    return static_cast<float>(value + static_cast<double>(count) * scale * PixelFactor);
}

// The keys that raise and lower each debug value, in the order X, Y, Z, S1, S2.
constexpr char DebugKeys[5][2] = {{'A', 'Z'}, {'S', 'X'}, {'D', 'C'}, {'F', 'V'}, {'G', 'B'}};

std::string numberText(float value) {
    return formatReal(value, 4);
}

} // namespace

NavigationOutcome NavigationController::buttonDown(PointerButton button, int x, int y) {
    NavigationOutcome outcome;
    lastX_ = x;
    lastY_ = y;
    if (button == PointerButton::Left) {
        leftDown_ = true;
        return outcome;
    }
    rightDown_ = true;
    // The first step of this drag still uses the signs of the drag before.
    dragSignsTaken_ = false;
    outcome.pickAt = std::pair(x, y);
    return outcome;
}

NavigationOutcome NavigationController::buttonUp(PointerButton button) {
    NavigationOutcome outcome;
    if (button == PointerButton::Left) {
        lastX_ = lastY_ = 0;
        leftDown_ = false;
        return outcome;
    }
    rightDown_ = false;
    outcome.releaseId = pickedId_;
    outcome.redraw = true;
    return outcome;
}

NavigationOutcome NavigationController::pointerMoved(int x, int y) {
    NavigationOutcome outcome;
    // With both buttons down the camera moves first and the drag then sees no movement.
    if (leftDown_) {
        moveCamera(lastX_ - x, lastY_ - y, outcome);
        lastX_ = x;
        lastY_ = y;
    }
    if (rightDown_) {
        outcome.drag = dragStep(lastX_ - x, lastY_ - y);
        lastX_ = x;
        lastY_ = y;
        outcome.takeDragSigns = !dragSignsTaken_;
    }
    return outcome;
}

void NavigationController::moveCamera(int dx, int dy, NavigationOutcome& outcome) {
    if (modifiers_.shift) {
        // In the screen plane.
        camera_.eyeX = moved(camera_.eyeX, -dx);
        camera_.eyeY = moved(camera_.eyeY, dy);
    } else if (modifiers_.ctrl) {
        // Over the floor.
        camera_.eyeX = moved(camera_.eyeX, -dx);
        camera_.eyeZ = moved(camera_.eyeZ, -dy);
    } else {
        camera_.rotationX = moved(camera_.rotationX, dx, DegreesScale);
        camera_.rotationY = moved(camera_.rotationY, dy, DegreesScale);
    }
    outcome = cameraMoved();
}

JointDrag NavigationController::dragStep(int dx, int dy) const {
    JointDrag drag;
    drag.pickedId = pickedId_;
    drag.jointStepX = jointStep(dx) * dragSignX_;
    drag.jointStepY = jointStep(dy) * dragSignY_;
    const int signedX = dx * dragSignX_;
    const int signedY = dy * dragSignY_;
    if (pickedId_ == BodyId) {
        drag.body = true;
        drag.bodyPitchStep = static_cast<double>(signedX * DegreesScale) * PixelFactor;
        drag.bodyRollStep = static_cast<double>(signedY * DegreesScale) * PixelFactor;
        return drag;
    }
    const float direction = modifiers_.shift ? -1.0f : 1.0f;
    drag.moduleMoveX = direction * moved(0.0f, signedX);
    drag.moduleMoveY = direction * moved(0.0f, signedY);
    return drag;
}

int NavigationController::jointStep(int count) {
    return static_cast<int>(std::trunc(static_cast<double>(count) * DegreesScale * PixelFactor));
}

void NavigationController::setDragSigns(int signX, int signY) {
    dragSignX_ = signX < 0 ? -1 : 1;
    dragSignY_ = signY < 0 ? -1 : 1;
    dragSignsTaken_ = true;
}

NavigationOutcome NavigationController::wheel(int delta) {
    camera_.eyeZ = static_cast<float>(camera_.eyeZ - delta * WheelFactor);
    return cameraMoved();
}

KeyOutcome NavigationController::keyDown(int key) {
    for (int i = 0; i < 5; ++i) {
        if (key == DebugKeys[i][0])
            debug_[i] = static_cast<float>(debug_[i] + static_cast<double>(DebugStep));
        else if (key == DebugKeys[i][1])
            debug_[i] = static_cast<float>(debug_[i] - static_cast<double>(DebugStep));
    }
    KeyOutcome outcome;
    outcome.status = "Debug X:" + numberText(debug_[0]) + " Y:" + numberText(debug_[1]) +
                     " Z:" + numberText(debug_[2]) + " S1:" + numberText(debug_[3]) +
                     " S2:" + numberText(debug_[4]);
    switch (key) {
    case ViewKeyShift:
        modifiers_.shift = true;
        break;
    case ViewKeyCtrl:
        modifiers_.ctrl = true;
        break;
    case ViewKeyF8:
        outcome.command = KeyCommand::InstallMotionFolder;
        break;
    case ViewKeyF9:
        outcome.command = KeyCommand::MakeMotionFromJointData;
        break;
    case ViewKeyF11:
        outcome.command = KeyCommand::SwitchBaseTurn;
        break;
    case ViewKeyF12:
        outcome.command = KeyCommand::MakeWalkMotion;
        break;
    case 'L':
        outcome.command = KeyCommand::SwitchMidiDropTarget;
        break;
    default:
        break;
    }
    return outcome;
}

void NavigationController::keyUp(int key) {
    if (key == ViewKeyShift)
        modifiers_.shift = false;
    else if (key == ViewKeyCtrl)
        modifiers_.ctrl = false;
}

NavigationOutcome NavigationController::home() {
    camera_.home();
    return cameraMoved();
}

NavigationOutcome NavigationController::jumpTo(const CameraFrame& recorded) {
    if (recorded.eyeX == 0 && recorded.eyeY == 0 && recorded.eyeZ == 0 && recorded.rotationX == 0 &&
        recorded.rotationY == 0)
        return home();
    camera_.take(recorded);
    return cameraMoved();
}

// Whatever moved the camera, the status line shows where it is now.
NavigationOutcome NavigationController::cameraMoved() const {
    NavigationOutcome outcome;
    outcome.cameraChanged = true;
    outcome.redraw = true;
    outcome.status = cameraStatusText(camera_);
    return outcome;
}

std::string NavigationController::cameraStatusText(const ViewCamera& camera) {
    return "Eye x:" + numberText(camera.eyeX) + " y:" + numberText(camera.eyeY) +
           " z:" + numberText(camera.eyeZ) + "  Rot x:" + numberText(camera.rotationX) +
           " y:" + numberText(camera.rotationY);
}
