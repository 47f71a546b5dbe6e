#pragma once
// The mouse, the keys and the camera apart from the widget: the view hands it plain event
// values (the pointer's position in client pixels, which button, the wheel's delta in 120ths
// of a notch, the key) and applies what comes back: a camera that moved, a pick to run at a
// point, a drag of the picked joint, body or module, a release that snaps a two-state joint,
// a status text, a key's command.

#include "view/ViewCamera.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

struct CameraFrame;

enum class PointerButton { Left, Right };

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
};

// A key as the view tells them apart: letters are their upper-case character codes.
enum ViewKey : int {
    ViewKeyShift = 0x100,
    ViewKeyCtrl,
    ViewKeyF8,
    ViewKeyF9,
    ViewKeyF11,
    ViewKeyF12,
    ViewKeyOther,
};

// What a key asks of the view after the status text and the draw that every key gets.
enum class KeyCommand {
    None,
    SwitchBaseTurn,          // F11
    SwitchMidiDropTarget,    // L
    InstallMotionFolder,     // F8
    MakeMotionFromJointData, // F9
    MakeWalkMotion,          // F12
};

struct KeyOutcome {
    std::string status;
    KeyCommand command = KeyCommand::None;
};

// One step of a right-button drag.
struct JointDrag {
    int pickedId = -1;
    // Whole degrees added to a picked joint, truncated toward zero each way.
    int jointStepX = 0, jointStepY = 0;
    // The body (512) turns in pitch and roll; any other id moves its module, if it is one.
    bool body = false;
    double bodyPitchStep = 0, bodyRollStep = 0;
    float moduleMoveX = 0, moduleMoveY = 0;
};

// What the view does after a pointer event, in this order: run the pick and report it through
// `picked`; release; draw when `redraw` (and show `status` when there is one); then apply the
// drag, draw, and when `takeDragSigns` hand the shapes' drag signs to `setDragSigns`.
struct NavigationOutcome {
    bool cameraChanged = false;
    bool redraw = false;
    std::optional<std::string> status;
    // Right button down: pick at this client point.
    std::optional<std::pair<int, int>> pickAt;
    std::optional<JointDrag> drag;
    bool takeDragSigns = false;
    // Right button up: release the joint of this id.
    std::optional<int> releaseId;
};

class NavigationController {
public:
    // No pick has run yet.
    static constexpr int NoPickYet = -99;
    // A pick that hit nothing.
    static constexpr int PickedNothing = -1;
    static constexpr int BodyId = 512;

    // The camera outlives the controller; it is the view's.
    explicit NavigationController(ViewCamera& camera) : camera_(camera) {}

    NavigationOutcome buttonDown(PointerButton button, int x, int y);
    NavigationOutcome buttonUp(PointerButton button);
    // Moves the camera while the left button is down, drags while the right one is.
    NavigationOutcome pointerMoved(int x, int y);
    NavigationOutcome wheel(int delta);
    KeyOutcome keyDown(int key);
    void keyUp(int key);
    // Shift and Ctrl as the view's key presses and releases leave them.
    void setModifiers(KeyModifiers modifiers) { modifiers_ = modifiers; }
    // The result of the pick asked for by the last right button press.
    void picked(int id) { pickedId_ = id; }
    // The shapes' signs, asked right after a drag's first draw.
    void setDragSigns(int signX, int signY);
    // "Home Position": the camera as the view starts.
    NavigationOutcome home();
    // "Jump to User View Point": the recorded eye and turns, or home when all five are 0.
    NavigationOutcome jumpTo(const CameraFrame& recorded);

    // The whole degrees a joint turns for a move of that many pixels.
    static int jointStep(int pixels);
    // The status line after every change of the camera.
    static std::string cameraStatusText(const ViewCamera& camera);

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
    // X, Y, Z, S1, S2: only shown.
    const std::array<float, 5>& debugValues() const { return debug_; }

private:
    void moveCamera(int dx, int dy, NavigationOutcome& outcome);
    NavigationOutcome cameraMoved() const;
    JointDrag dragStep(int dx, int dy) const;

    ViewCamera& camera_;
    int lastX_ = 0, lastY_ = 0;
    bool leftDown_ = false, rightDown_ = false;
    KeyModifiers modifiers_;
    int pickedId_ = NoPickYet;
    bool dragSignsTaken_ = false;
    int dragSignX_ = 1, dragSignY_ = 1;
    std::array<float, 5> debug_{};
};
