// The mouse and the keys in the view, and the View menu's camera commands: the events go to
// the navigation controller as plain values and its outcome is carried out here.
#include "view/CTarvikView.h"

#include "app/CMainFrame.h"
#include "model/GLDrawTarget.h"
#include "model/Timelines.h"
#include "model/rkCoordinate.h"
#include "model/rkPart.h"
#include "model/rkRobot.h"
#include "model/rkShape.h"
#include "motion/CTarvikDoc.h"
#include "panels/rkPoseDialog.h"
#include "platform/QtText.h"
#include "view/ContentsPanelLink.h"
#include "view/DisplayValues.h"
#include "view/ScenePicking.h"
#include "view/UserViewPoint.h"
#include "view/ViewScene.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

// Only the left and right buttons reach the navigation controller. Any other button yields
// `nullopt`, and the caller passes the event back to `QOpenGLWidget`.
std::optional<PointerButton> pointerButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return PointerButton::Left;
    case Qt::RightButton:
        return PointerButton::Right;
    default:
        return std::nullopt;
    }
}

// Letters map to uppercase ASCII by their offset from `Key_A`; for example, `Key_C` gives 'A' + 2
// = 'C'. The listed modifier and function keys get their own codes, and every other key becomes
// `ViewKeyOther`.
int viewKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 'A' + (key - Qt::Key_A);
    switch (key) {
    case Qt::Key_Shift:
        return ViewKeyShift;
    case Qt::Key_Control:
        return ViewKeyCtrl;
    case Qt::Key_F8:
        return ViewKeyF8;
    case Qt::Key_F9:
        return ViewKeyF9;
    case Qt::Key_F11:
        return ViewKeyF11;
    case Qt::Key_F12:
        return ViewKeyF12;
    default:
        return ViewKeyOther;
    }
}

} // namespace

// The position is truncated to whole logical pixels; `pickAt` later scales it to device pixels.
void CTarvikView::mousePressEvent(QMouseEvent* event) {
    const std::optional<PointerButton> button = pointerButton(event->button());
    if (!button)
        return QOpenGLWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    applyNavigation(navigation_.buttonDown(*button, at.x(), at.y()));
}

// Only the button is passed on, not the position, because the controller keeps what it needs from
// the press and the moves.
void CTarvikView::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<PointerButton> button = pointerButton(event->button());
    if (!button)
        return QOpenGLWidget::mouseReleaseEvent(event);
    applyNavigation(navigation_.buttonUp(*button));
}

// Every move is handed on with no button filter; the controller decides whether it rotates, drags
// or does nothing.
void CTarvikView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    applyNavigation(navigation_.pointerMoved(at.x(), at.y()));
}

// Only the vertical wheel delta is used, in Qt's eighths of a degree.
void CTarvikView::wheelEvent(QWheelEvent* event) {
    applyNavigation(navigation_.wheel(event->angleDelta().y()));
}

// The outcome's parts run in a fixed order: pick, motor release, redraw, status, and then the
// drag. A pick therefore sets the held id before any drag in the same outcome moves it.
void CTarvikView::applyNavigation(const NavigationOutcome& outcome) {
    if (outcome.pickAt)
        pickAndHold(outcome.pickAt->first, outcome.pickAt->second);
    if (outcome.releaseId)
        joints_.releaseMotor(*outcome.releaseId);
    if (outcome.redraw)
        RenderScene();
    if (outcome.status)
        showStatus(*outcome.status);
    // The drag is drawn at once, so each step is visible, and only after that draw are the drag
    // signs read back.
    if (outcome.drag) {
        applyDrag(*outcome.drag);
        RenderScene();
        // Asked right after the first draw of this drag, so its first step used the last
        // drag's signs.
        if (outcome.takeDragSigns)
            navigation_.setDragSigns(rkShape::getDragSignX(0), rkShape::getDragSignY(0));
    }
}

// The zero-size `dragMotor` and `movePart` calls select the picked item without moving it. The
// controller learns the id first, so later drag outcomes carry it.
void CTarvikView::pickAndHold(int x, int y) {
    const int id = pickAt(x, y);
    navigation_.picked(id);
    // Keeps the joint's value in its frame buffer, lights a picked module.
    joints_.dragMotor(id, 0, 0);
    rkPart::movePart(id, 0, 0);
    // A row is selected only when Pose Control exists and is shown, the id is positive, and the id
    // has an entry in `pickNameMap`; otherwise the panel's selection is left alone.
    if (rkPoseDialog* pose = poseDialog(); pose && poseControlShown() && id > 0) {
        const auto name = rkCoordinate::pickNameMap.find(id);
        if (name != rkCoordinate::pickNameMap.end())
            pose->SelectJointRow(name->second);
    }
    // The first draw lets Pose Control light the joint; the second shows it lit.
    RenderScene();
    RenderScene();
}

// Before the first draw, without a context, or while hidden, the pick returns `PickedNothing`.
// While a render or paint is running, it returns the previous id, so the selection stays as it
// was.
int CTarvikView::pickAt(int x, int y) {
    const int previous = navigation_.pickedId();
    if (firstDraw_ || !context() || !isVisible())
        return NavigationController::PickedNothing;
    // Nothing may draw into the context while it is in selection mode.
    if (RenderBusy || painting_)
        return previous;
    // `RenderBusy` stays set for the whole pick and is cleared only after selection mode has been
    // left.
    RenderBusy = 1;
    makeCurrent();
    // The draw target is made on the first pick and kept for later ones.
    if (!drawTarget_)
        drawTarget_ = std::make_unique<GLDrawTarget>();
    // Positions are scaled to device pixels: at a ratio of 1.5, x = 100 becomes 150, truncated.
    const qreal ratio = devicePixelRatioF();
    // Selection mode brackets only `pickScene`, whose callback places the robot into
    // `drawTarget_`.
    drawTarget_->setSelecting(true);
    const int id = pickScene(
        *scene_, camera_, viewSettings_,
        [this] { robot_->ApplyPlacement(*drawTarget_, ModelType); }, static_cast<int>(x * ratio),
        static_cast<int>(y * ratio), previous);
    drawTarget_->setSelecting(false);
    RenderBusy = 0;
    return id;
}

// The joint steps are always applied. A body drag then adds its steps to the current posture, for
// example pitch 10 + 2.5 → `SetBodyPitch(12.5)`; any other drag moves the module instead.
void CTarvikView::applyDrag(const JointDrag& drag) {
    joints_.dragMotor(drag.pickedId, static_cast<float>(drag.jointStepX),
                      static_cast<float>(drag.jointStepY));
    if (drag.body) {
        SetBodyPitch(static_cast<float>(body_.pitch + drag.bodyPitchStep));
        SetBodyRoll(static_cast<float>(body_.roll + drag.bodyRollStep));
        return;
    }
    rkPart::movePart(drag.pickedId, drag.moduleMoveX, drag.moduleMoveY);
}

// Every key press shows the controller's status and redraws before its command runs, and the event
// still goes on to the base class.
void CTarvikView::keyPressEvent(QKeyEvent* event) {
    const KeyOutcome outcome = navigation_.keyDown(viewKey(event->key()));
    showStatus(outcome.status);
    RenderScene();
    applyKeyCommand(outcome.command);
    QOpenGLWidget::keyPressEvent(event);
}

// The release only tells the controller, for example so that it knows Shift or Ctrl is no longer
// held.
void CTarvikView::keyReleaseEvent(QKeyEvent* event) {
    navigation_.keyUp(viewKey(event->key()));
    QOpenGLWidget::keyReleaseEvent(event);
}

void CTarvikView::applyKeyCommand(KeyCommand command) {
    switch (command) {
    case KeyCommand::None:
        break;
    case KeyCommand::SwitchBaseTurn:
        // This toggles between 0 and 1; any nonzero value becomes 0.
        robot_->SetBaseTurn(robot_->baseTurn() == 0 ? 1 : 0);
        RenderScene();
        break;
    case KeyCommand::SwitchMidiDropTarget:
        // The flag flips between 0 and 1, and the contents panel is told only if it exists.
        MidDropIsLed = MidDropIsLed ? 0 : 1;
        if (ContentsPanelLink* contents = contentsPanel())
            contents->ShowMidiDropTarget(MidDropIsLed != 0);
        break;
    // The document's batch tools that only these keys reach.
    case KeyCommand::InstallMotionFolder:
        if (document_)
            document_->InstallMotionFolder();
        break;
    case KeyCommand::MakeMotionFromJointData:
        if (document_)
            document_->MakeMotionFromJointData();
        break;
    case KeyCommand::MakeWalkMotion:
        if (document_)
            document_->MakeWalkMotion();
        break;
    }
}

// Without a main frame, the text is dropped.
void CTarvikView::showStatus(const std::string& text) {
    if (CMainFrame* frame = mainFrame())
        frame->SetStatusText(toQString(text));
}

// The home view goes through `applyNavigation` like any mouse outcome.
void CTarvikView::OnHomePosition() {
    applyNavigation(navigation_.home());
}

// Stores the camera's current frame in the settings, for `OnJumpToUserViewPoint` to read back.
void CTarvikView::OnRecordUserViewPoint() {
    recordUserViewPoint(settings_, camera_.frame());
}

// Only the outcome's status is used here. The body is reset to the current frame's stored body,
// and the draw comes from the explicit `RenderScene`.
void CTarvikView::OnJumpToUserViewPoint() {
    const NavigationOutcome jumped = navigation_.jumpTo(readUserViewPoint(settings_));
    const BodyFrame& body = frames_.body(CurrentFrame);
    setRobotBody(realBody(body));
    if (rkPoseDialog* pose = poseDialog())
        pose->SetBody(body);
    RenderScene();
    if (jumped.status)
        showStatus(*jumped.status);
}
