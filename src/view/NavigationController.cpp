#include "view/NavigationController.h"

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
    if (leftDown_ || rightDown_) {
        lastX_ = x;
        lastY_ = y;
    }
    return {};
}

NavigationOutcome NavigationController::wheel(int) {
    return {};
}

NavigationOutcome NavigationController::home() {
    camera_.home();
    NavigationOutcome outcome;
    outcome.cameraChanged = true;
    outcome.redraw = true;
    return outcome;
}
