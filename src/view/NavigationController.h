#pragma once
// The mouse and the camera apart from the widget: the view hands it plain event values (the
// pointer's position in client pixels, which button, the wheel's delta in 120ths of a notch,
// Shift and Ctrl) and applies what comes back: a camera that moved, a pick to run at a point,
// a drag of the picked joint or module, a release that snaps a two-state joint.
//
// This holds the state the orbit, pan, wheel, pick and drag rules work on; the rules' own
// arithmetic comes with the view's mouse commands, and until then a move or a wheel turn
// changes nothing but the pointer it remembers.

#include "view/ViewCamera.h"

#include <optional>
#include <utility>

enum class PointerButton { Left, Right };

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
};

// A step of the picked joint, body or leg module.
struct JointDrag {
    int pickedId = -1;
    // Whole degrees added to a picked joint, truncated toward zero each way.
    int jointStepX = 0, jointStepY = 0;
    // Degrees added to the body's pitch and roll when the body (512) is picked.
    float bodyPitchStep = 0, bodyRollStep = 0;
    // The display offset a picked leg module moves by.
    float moduleMoveX = 0, moduleMoveY = 0;
};

// What the view does after an event, in this order: run the pick and report it through
// `picked`, release, drag, then draw when anything changed.
struct NavigationOutcome {
    bool cameraChanged = false;
    bool redraw = false;
    // Right button down: pick at this client point.
    std::optional<std::pair<int, int>> pickAt;
    std::optional<JointDrag> drag;
    // Right button up: release the joint of this id.
    std::optional<int> releaseId;
};

class NavigationController {
public:
    // No pick has run yet.
    static constexpr int NoPickYet = -99;
    // A pick that hit nothing.
    static constexpr int PickedNothing = -1;

    // The camera outlives the controller; it is the view's.
    explicit NavigationController(ViewCamera& camera) : camera_(camera) {}

    NavigationOutcome buttonDown(PointerButton button, int x, int y);
    NavigationOutcome buttonUp(PointerButton button);
    NavigationOutcome pointerMoved(int x, int y);
    NavigationOutcome wheel(int delta);
    // Shift and Ctrl as the view's key presses and releases leave them.
    void setModifiers(KeyModifiers modifiers) { modifiers_ = modifiers; }
    // The result of the pick asked for by the last right button press.
    void picked(int id) { pickedId_ = id; }
    // "Home Position": the camera as the view starts.
    NavigationOutcome home();

    const ViewCamera& camera() const { return camera_; }
    int lastX() const { return lastX_; }
    int lastY() const { return lastY_; }
    bool leftDown() const { return leftDown_; }
    bool rightDown() const { return rightDown_; }
    KeyModifiers modifiers() const { return modifiers_; }
    int pickedId() const { return pickedId_; }
    bool dragSignsTaken() const { return dragSignsTaken_; }
    // +1 or -1; kept from one drag to the next.
    int dragSignX() const { return dragSignX_; }
    int dragSignY() const { return dragSignY_; }

private:
    ViewCamera& camera_;
    int lastX_ = 0, lastY_ = 0;
    bool leftDown_ = false, rightDown_ = false;
    KeyModifiers modifiers_;
    int pickedId_ = NoPickYet;
    bool dragSignsTaken_ = false;
    int dragSignX_ = 1, dragSignY_ = 1;
};
