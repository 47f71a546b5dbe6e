// The mouse and the keys on the real view: a right click on a joint's place on the screen picks
// it and a drag turns it, the background picks nothing, the left button orbits, the wheel
// zooms, and the View menu's camera commands go home and to the user view point.
#include "app/CMainFrame.h"
#include "model/Timelines.h"
#include "model/rkCoordinate.h"
#include "model/rkPart.h"
#include "model/rkRobot.h"
#include "model/rkShape.h"
#include "motion/EditedFlags.h"
#include "panels/rkContentsDialog.h"
#include "panels/rkPoseDialog.h"
#include "support/MainFrameWindows.h"
#include "support/MemorySettings.h"
#include "support/RecordingDrawTarget.h"
#include "support/RecordingPrompter.h"
#include "support/WindowPictures.h"
#include "view/CTarvikView.h"
#include "view/DisplayValues.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTableWidget>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <numbers>

namespace {

// Sends one mouse event straight to the view, with its local point and the matching screen point.
// sendEvent delivers it before returning, so a test can check the result on the next line.
void sendMouse(CTarvikView* view, QEvent::Type type, Qt::MouseButton button,
               Qt::MouseButtons buttons, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

void press(CTarvikView* view, Qt::MouseButton button, QPoint at) {
    // `button` is both the cause and the held set, as for a press.
    sendMouse(view, QEvent::MouseButtonPress, button, button, at);
}
void moveHolding(CTarvikView* view, Qt::MouseButton button, QPoint at) {
    // A move has no cause button; `button` is only the one held during the drag.
    sendMouse(view, QEvent::MouseMove, Qt::NoButton, button, at);
}
void release(CTarvikView* view, Qt::MouseButton button, QPoint at) {
    // After a release nothing is held.
    sendMouse(view, QEvent::MouseButtonRelease, button, Qt::NoButton, at);
}

// Where a point of the model lands in the view, in client pixels from the top left, with the
// view's camera and lens: the camera's moves, then the robot's own walk, then the perspective.
struct ScreenPoint {
    QPoint at;
    double depth; // distance in front of the eye
};

// f is the lens's focal factor from the vertical field of view; 90 degrees gives f = 1. Dividing
// by -eye[2] maps the point into -1..1, x also by the aspect ratio, then to pixels with y turned
// over because rows count down. A point straight ahead lands in the middle of the view, and
// `depth` is -eye[2].
ScreenPoint project(CTarvikView& view, const RecordingDrawTarget::Matrix& model,
                    std::array<double, 3> point) {
    const std::array<double, 3> eye = RecordingDrawTarget::apply(model, point);
    const ViewCamera& camera = view.camera();
    const double f = 1.0 / std::tan(camera.fieldOfView / 2.0 * std::numbers::pi / 180.0);
    const double aspect = static_cast<double>(view.width()) / view.height();
    const double ndcX = f / aspect * eye[0] / -eye[2];
    const double ndcY = f * eye[1] / -eye[2];
    return {QPoint(static_cast<int>(std::lround((ndcX + 1) / 2 * view.width())),
                   static_cast<int>(std::lround((1 - ndcY) / 2 * view.height()))),
            -eye[2]};
}

// The robot's walk as the view draws it, recorded.
RecordingDrawTarget recordScene(CTarvikView& view) {
    RecordingDrawTarget walk;
    const ViewCamera& camera = view.camera();
    // The steps must match the view's own order: translation by the negated eye, then the two
    // turns, then the robot's placement. A different order builds a different matrix and gives
    // wrong screen points.
    walk.translate(-camera.eyeX, -camera.eyeY, -camera.eyeZ);
    walk.rotate(camera.rotationX, 0, -1, 0);
    walk.rotate(camera.rotationY, -1, 0, 0);
    view.robot()->ApplyPlacement(walk, ModelType);
    return walk;
}

struct PickTarget {
    int id = -1;
    QPoint at;
};

// The front paw nearer the eye: the paw's sphere sits at a fixed place of the lower front
// leg's shape, and the shape's names end in its joint's id.
PickTarget nearerFrontPaw(CTarvikView& view) {
    // The paw's point in the shape's own coordinates; every candidate shape is projected from this
    // same point.
    const std::array<double, 3> paw{-0.05966, 0.63353, 0};
    PickTarget target;
    double nearest = 1e9;
    for (const RecordingDrawTarget::ShapeDraw& draw : recordScene(view).shapes) {
        // Of the shapes whose cgModel is 3 or 7, the one whose paw point lies least far from the
        // eye wins, and its last name is taken as the id.
        if (draw.shape->cgModel() != 3 && draw.shape->cgModel() != 7)
            continue;
        const ScreenPoint shown = project(view, draw.matrix, paw);
        if (shown.depth < nearest) {
            nearest = shown.depth;
            target = {static_cast<int>(draw.names.back()), shown.at};
        }
    }
    // id stays -1 if no such shape was drawn.
    return target;
}

// The middle of the body's mesh, where the body's shape is drawn.
QPoint bodyMiddle(CTarvikView& view) {
    for (const RecordingDrawTarget::ShapeDraw& draw : recordScene(view).shapes)
        if (draw.body)
            return project(view, draw.matrix, {0, 0.46, 0.01}).at;
    // Returns (0, 0) when no drawn shape is the body.
    return {};
}

// Snapshots of every joint's motor value and every module's offsets, so a test can tell whether
// anything changed.
std::map<std::string, float> jointValues() {
    std::map<std::string, float> values;
    for (const auto& [name, joint] : rkCoordinate::usbMap)
        values[name] = joint->motorValue();
    return values;
}

std::map<int, std::array<float, 2>> moduleOffsets() {
    std::map<int, std::array<float, 2>> offsets;
    for (const auto& [number, part] : rkPart::partMap)
        offsets[number] = {part->offsetX(), part->offsetY()};
    return offsets;
}

} // namespace

class ViewNavigationTest : public QObject {
    Q_OBJECT
private slots:
    // PoseEdited is reset before the window opens. The test then waits up to 5 s for the first
    // scene, so picks read a drawn frame.
    void init() {
        PoseEdited = 0;
        frame_ = openMainFrame(settings_, prompter_);
        QVERIFY(frame_);
        view_ = frame_->view();
        QTRY_VERIFY_WITH_TIMEOUT(view_->scenesDrawn() > 0, 5000);
    }

    // The globals are set back and settings_ is emptied here, because it is a member that outlives
    // each test's window; the next init then opens on empty settings.
    void cleanup() {
        frame_.reset();
        PoseEdited = 0;
        MidDropIsLed = 0;
        settings_.values.clear();
    }

    void rightClickOnAJointPicksItAndADragTurnsIt() {
        const PickTarget paw = nearerFrontPaw(*view_);
        // An id above 0 means a paw was found; the default -1 would fail here.
        QVERIFY(paw.id > 0);
        const std::string name = rkCoordinate::pickNameMap.at(paw.id);
        const float before = rkCoordinate::getMotor(name);

        press(view_, Qt::RightButton, paw.at);
        // The view's own pick must agree with the projection.
        QCOMPARE(view_->navigation().pickedId(), paw.id);
        // Pose Control's rows stand in the registry's order.
        const int row = static_cast<int>(
            std::distance(rkCoordinate::usbMap.begin(), rkCoordinate::usbMap.find(name)));
        // usbMap is an ordered map and Pose Control lists the joints in its order, so the row is
        // the name's position in it.
        QVERIFY(view_->poseDialog()->jointList()->item(row, 0)->isSelected());
        // Selecting the joint alone edits nothing.
        QCOMPARE(PoseEdited, 0);

        // 10 pixels: 5 degrees with the starting signs.
        moveHolding(view_, Qt::RightButton, paw.at - QPoint(10, 0));
        // Half a degree per pixel: the 10 pixels left move both the motor value and the current
        // frame's keyframe value by 5.
        QCOMPARE(rkCoordinate::getMotor(name), before + 5.0f);
        QCOMPARE(rkCoordinate::pickMap.at(paw.id)->frameValue(CurrentFrame), before + 5.0f);
        QCOMPARE(PoseEdited, 1);
        release(view_, Qt::RightButton, paw.at - QPoint(10, 0));
        // The release ends the right drag.
        QVERIFY(!view_->navigation().rightDown());
    }

    void aRightDragOfTheBodyTurnsItAndPoseControlFollows() {
        const QPoint middle = bodyMiddle(*view_);
        press(view_, Qt::RightButton, middle);
        // 512 is the body's pick id, as in the selection-buffer cases.
        QCOMPARE(view_->navigation().pickedId(), 512);
        // 10 pixels left and 5 down: 6 degrees of pitch and -3 of roll.
        moveHolding(view_, Qt::RightButton, middle + QPoint(-10, 5));
        // 0.6 degree per pixel: 10 pixels give 6 degrees of pitch and 5 give 3 of roll. Pose
        // Control shows the same values as integers.
        QCOMPARE(view_->bodyPosture().pitch, 6.0);
        QCOMPARE(view_->bodyPosture().roll, -3.0);
        QCOMPARE(view_->poseDialog()->GetPitch(), 6);
        QCOMPARE(view_->poseDialog()->GetRoll(), -3);
        QCOMPARE(PoseEdited, 1);
        release(view_, Qt::RightButton, middle + QPoint(-10, 5));
    }

    void rightClickOnTheBackgroundPicksNothingAndADragChangesNothing() {
        const auto joints = jointValues();
        const auto offsets = moduleOffsets();
        const CameraFrame camera = view_->camera().frame();
        const BodyPosture body = view_->bodyPosture();
        // The top left corner shows the sky.
        press(view_, Qt::RightButton, QPoint(4, 4));
        // -1 means the click hit nothing.
        QCOMPARE(view_->navigation().pickedId(), -1);
        moveHolding(view_, Qt::RightButton, QPoint(30, 24));
        moveHolding(view_, Qt::RightButton, QPoint(60, 50));
        release(view_, Qt::RightButton, QPoint(60, 50));
        // Joints, module offsets, body and camera all still match their snapshots after the drag.
        QVERIFY(jointValues() == joints);
        QVERIFY(moduleOffsets() == offsets);
        QVERIFY(view_->bodyPosture() == body);
        const CameraFrame after = view_->camera().frame();
        QCOMPARE(after.eyeX, camera.eyeX);
        QCOMPARE(after.eyeZ, camera.eyeZ);
        QCOMPARE(after.rotationX, camera.rotationX);
        QCOMPARE(PoseEdited, 0);
    }

    // 0.6 degree per pixel again: 50 × 0.6 = 30 and 10 × 0.6 = 6.
    void leftDragOrbitsAndTheStatusLineShowsTheCamera() {
        const int drawn = view_->scenesDrawn();
        press(view_, Qt::LeftButton, QPoint(200, 200));
        moveHolding(view_, Qt::LeftButton, QPoint(150, 190));
        release(view_, Qt::LeftButton, QPoint(150, 190));
        // 50 pixels left and 10 up: 30 and 6 degrees.
        QCOMPARE(view_->camera().rotationX, 30.0f);
        QCOMPARE(view_->camera().rotationY, 6.0f);
        QCOMPARE(frame_->statusText(),
                 QString("Eye x:0.0000 y:0.3000 z:10.0000  Rot x:30.0000 y:6.0000"));
        // Orbiting redraws the scene; the short wait lets the window show it before the picture is
        // saved.
        QVERIFY(view_->scenesDrawn() > drawn);
        QTest::qWait(100);
        QVERIFY(saveTestPicture(view_->grabFramebuffer(), "view_after_orbit.png"));
    }

    void theStatusLineShowsTheWholeCameraTextAtTheOpeningSize() {
        // The checks assume the window's opening size of 440 by 480.
        QCOMPARE(frame_->size(), QSize(440, 480));
        // 200 pixels right and 75 down: -120 and -45 degrees, four signs and digits more than home.
        press(view_, Qt::LeftButton, QPoint(100, 100));
        moveHolding(view_, Qt::LeftButton, QPoint(300, 175));
        release(view_, Qt::LeftButton, QPoint(300, 175));
        const QString text("Eye x:0.0000 y:0.3000 z:10.0000  Rot x:-120.0000 y:-45.0000");
        QCOMPARE(frame_->statusText(), text);
        // The pane is found by its text, since the status bar's labels are not named.
        QLabel* pane = nullptr;
        for (QLabel* each : frame_->statusBar()->findChildren<QLabel*>())
            if (each->text() == text)
                pane = each;
        QVERIFY(pane);
        // QTRY retries because the pane may get its final width only after the layout updates.
        QTRY_VERIFY2(pane->fontMetrics().horizontalAdvance(text) <= pane->contentsRect().width(),
                     qPrintable(QString("the text needs %1 pixels, the pane has %2")
                                    .arg(pane->fontMetrics().horizontalAdvance(text))
                                    .arg(pane->contentsRect().width())));
    }

    // Long drags leave the camera far out and turned many times over; the user jumps back to
    // such a place, then turns the wheel and goes home: the status line follows each change
    // and shows the whole text at the window's opening width.
    void theStatusLineShowsTheWholeCameraTextAfterEveryChange() {
        QCOMPARE(frame_->size(), QSize(440, 480));
        // The user view point is stored as text with six decimals, under the same keys
        // RecordUserViewPoint writes.
        const char* const recorded[][2] = {{"UserViewPoint1EyeX", "-24.000000"},
                                           {"UserViewPoint1EyeY", "21.900000"},
                                           {"UserViewPoint1EyeZ", "-16.000000"},
                                           {"UserViewPoint1RotX", "-1991.999512"},
                                           {"UserViewPoint1RotY", "-1770.000000"}};
        for (const auto& [key, value] : recorded)
            settings_.setString("4000View", key, value);
        frame_->command(Command::JumpToUserViewPoint)->trigger();
        const QString far("Eye x:-24.0000 y:21.9000 z:-16.0000  Rot x:-1991.9995 y:-1770.0000");
        QCOMPARE(frame_->statusText(), far);
        QLabel* pane = nullptr;
        // Newlines are read as spaces, since a pane too narrow for the text breaks it over lines.
        for (QLabel* each : frame_->statusBar()->findChildren<QLabel*>())
            if (QString(each->text()).replace('\n', ' ').simplified() == far.simplified())
                pane = each;
        QVERIFY2(pane, "no pane shows the camera's text");
        // Every line is seen whole, and so are all the lines.
        QTRY_VERIFY(pane->text().count('\n') >= 1);
        // The far camera's text needs at least two lines at this width, and the pane must be tall
        // enough for all of them at the font's line height.
        QTRY_VERIFY2(pane->contentsRect().height() >=
                         (pane->text().count('\n') + 1) * pane->fontMetrics().height(),
                     qPrintable(QString("the pane is %1 pixels high").arg(pane->height())));
        for (const QString& line : pane->text().split('\n'))
            QVERIFY2(pane->fontMetrics().horizontalAdvance(line) <= pane->contentsRect().width(),
                     qPrintable(line));
        // The status bar ends inside the window.
        QVERIFY(frame_->statusBar()->geometry().bottom() < frame_->height());
        // The window keeps its width: the pane grows in lines, not in width.
        QCOMPARE(frame_->size(), QSize(440, 480));
        QVERIFY(saveTestPicture(frame_->grab().toImage(), "status_line_far_camera.png"));

        // Thirty notches of the wheel, each one nearer: -16 - 30 = -46.
        for (int notch = 0; notch < 30; ++notch) {
            // An angle delta of 120 is one notch, and each notch moves eyeZ 1 nearer.
            QWheelEvent forward(QPointF(100, 100), QPointF(view_->mapToGlobal(QPoint(100, 100))),
                                QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                                Qt::NoScrollPhase, false);
            QApplication::sendEvent(view_, &forward);
        }
        QCOMPARE(frame_->statusText(),
                 QString("Eye x:-24.0000 y:21.9000 z:-46.0000  Rot x:-1991.9995 y:-1770.0000"));
        frame_->command(Command::HomePosition)->trigger();
        QCOMPARE(frame_->statusText(),
                 QString("Eye x:0.0000 y:0.3000 z:10.0000  Rot x:0.0000 y:0.0000"));
        // The pane follows the status text once its layout has caught up.
        QTRY_COMPARE(pane->text(), frame_->statusText());
    }

    // One notch forward takes eyeZ from 10 to 9.
    void aNotchOfTheWheelMovesTheEyeByOne() {
        QWheelEvent notch(QPointF(100, 100), QPointF(view_->mapToGlobal(QPoint(100, 100))),
                          QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view_, &notch);
        QCOMPARE(view_->camera().eyeZ, 9.0f);
    }

    // cleanup emptied the settings, so no user view point is recorded, and the jump goes to the
    // home camera even from a moved one.
    void jumpWithNothingRecordedGoesHome() {
        QAction* jump = frame_->command(Command::JumpToUserViewPoint);
        QVERIFY(jump->isEnabled());
        view_->SetEyeX(3.0f);
        view_->SetRotY(12.0f);
        jump->trigger();
        QCOMPARE(view_->camera().eyeX, 0.0f);
        QCOMPARE(view_->camera().eyeY, 0.3f);
        QCOMPARE(view_->camera().eyeZ, 10.0f);
        QCOMPARE(view_->camera().rotationY, 0.0f);
    }

    void recordThenJumpRestoresTheCameraAndTheBodyOfTheFrame() {
        view_->SetEyeX(1.5f);
        view_->SetEyeZ(7.0f);
        view_->SetRotX(40.0f);
        // Recording writes eyeX with six decimals under 4000View.
        frame_->command(Command::RecordUserViewPoint)->trigger();
        QCOMPARE(settings_.getString("4000View", "UserViewPoint1EyeX", ""),
                 std::string("1.500000"));
        frame_->command(Command::HomePosition)->trigger();
        QCOMPARE(view_->camera().eyeX, 0.0f);
        QCOMPARE(view_->camera().rotationX, 0.0f);

        // BodyTimeline is shared across tests, so the current frame's entry is saved here and put
        // back at the end.
        const BodyFrame saved = BodyTimeline[CurrentFrame];
        BodyTimeline[CurrentFrame] = {2, 3, 4, 5, 6, 7};
        // The jump restores the recorded camera and applies the current frame's body: the first
        // value is the roll, the second the pitch and the last the z.
        frame_->command(Command::JumpToUserViewPoint)->trigger();
        QCOMPARE(view_->camera().eyeX, 1.5f);
        QCOMPARE(view_->camera().eyeY, 0.3f);
        QCOMPARE(view_->camera().eyeZ, 7.0f);
        QCOMPARE(view_->camera().rotationX, 40.0f);
        QCOMPARE(view_->bodyPosture().roll, 2.0);
        QCOMPARE(view_->bodyPosture().z, 7.0);
        QCOMPARE(view_->poseDialog()->GetPitch(), 3);
        QCOMPARE(view_->poseDialog()->GetZ(), 7);
        BodyTimeline[CurrentFrame] = saved;
    }

    void keysShowTheDebugTextAndSwitchTheBaseTurnAndTheMidiDrop() {
        // A shows the debug text and F11 turns the base turn on. Each L switches MidDropIsLed and
        // logs what a dropped .mid file now feeds.
        QTest::keyClick(view_, Qt::Key_A);
        QCOMPARE(frame_->statusText(),
                 QString("Debug X:0.0100 Y:0.0000 Z:0.0000 S1:0.0000 S2:0.0000"));
        QCOMPARE(view_->robot()->baseTurn(), 0);
        QTest::keyClick(view_, Qt::Key_F11);
        QCOMPARE(view_->robot()->baseTurn(), 1);
        QTest::keyClick(view_, Qt::Key_L);
        QCOMPARE(MidDropIsLed, 1);
        auto* contents = static_cast<rkContentsDialog*>(view_->contentsPanel());
        QCOMPARE(contents->control().log().text(), std::string("Dropped .mid File For LED Data"));
        QTest::keyClick(view_, Qt::Key_L);
        QCOMPARE(MidDropIsLed, 0);
        QCOMPARE(contents->control().log().text(), std::string("Dropped .mid File For Sound Data"));
        // Shift pans the camera until it is released.
        QTest::keyPress(view_, Qt::Key_Shift);
        QVERIFY(view_->navigation().modifiers().shift);
        QTest::keyRelease(view_, Qt::Key_Shift);
        QVERIFY(!view_->navigation().modifiers().shift);
    }

private:
    MemorySettings settings_;
    RecordingPrompter prompter_;
    std::unique_ptr<CMainFrame> frame_;
    CTarvikView* view_ = nullptr;
};

QTEST_MAIN(ViewNavigationTest)
#include "view_navigation_test.moc"
