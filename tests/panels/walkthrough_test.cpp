// A new user's road through the two panels in the running program: a motion of three poses is
// opened, played to its end, stepped back, a joint is changed in Pose Control, the pose is
// saved, and the rebuilt frames show the change.
#include "app/CMainFrame.h"
#include "model/RegistryJoints.h"
#include "model/Timelines.h"
#include "model/rkCoordinate.h"
#include "motion/CTarvikDoc.h"
#include "motion/EditedFlags.h"
#include "motion/KfmFile.h"
#include "motion/PoseFile.h"
#include "panels/rkKeyframeBar.h"
#include "panels/rkMotionDialog.h"
#include "panels/rkPoseDialog.h"
#include "platform/Paths.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/MainFrameWindows.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/SteppingClock.h"
#include "support/WindowPictures.h"
#include "view/CTarvikView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>

namespace {

const std::string LeftFrontJ1 = "/r2/c1-Joint2:21";
constexpr int LeftFrontJ1Row = 6;

std::string poseText(float j1, double roll) {
    RegistryJoints joints;
    std::vector<JointValue> values = joints.jointValues();
    for (JointValue& value : values)
        value.degrees = value.name == LeftFrontJ1 ? j1 : 0.0f;
    return writePose({roll, 0, 0, 0, 0, 0}, values);
}

// The program as a new user first opens it: no motion root, nothing edited.
struct OpenedProgram {
    MemorySettings settings;
    RecordingPrompter prompter;
    std::unique_ptr<CMainFrame> frame; // null when the window never showed

    OpenedProgram() {
        settings.setInt("4000MOTION_ROOT", "UseMOTION_ROOT", 0);
        PoseEdited = MotionEdited = 0;
        frame = openMainFrame(settings, prompter);
    }
};

} // namespace

class WalkthroughTest : public QObject {
    Q_OBJECT
private slots:
    void openPlayStepEditSaveAndSeeTheChange();
    void pauseKeepsTheFrameAndPlayAfterTheEndStartsOver();
    void splineThenAKeyframeFromItsCurveThenCheck();
};

void WalkthroughTest::openPlayStepEditSaveAndSeeTheChange() {
    OpenedProgram program;
    QVERIFY(program.frame);
    CMainFrame& frame = *program.frame;
    SteppingClock clock;
    frame.view()->setTickClock(clock);
    CTarvikView* view = frame.view();
    rkMotionDialog* motion = view->motionDialog();
    rkPoseDialog* pose = view->poseDialog();
    QVERIFY(motion && pose);
    QVERIFY(motion->isVisible() && pose->isVisible());
    QCOMPARE(rkCoordinate::usbMap.size(), size_t(20));

    // Three poses on disk and the keyframe motion naming them, intervals 10 and 10.
    QTemporaryDir folder;
    std::vector<KfmWriteKeyframe> keyframes;
    const float angles[] = {0, 20, 40};
    for (int k = 0; k < 3; ++k) {
        std::string path = folder.filePath(QString("walk_%1.pse").arg(k)).toStdString();
        std::ofstream(path, std::ios::binary) << poseText(angles[k], 5.0 * k);
        keyframes.push_back({nativeToStored(path), 10, {}});
    }
    const std::string kfmPath = folder.filePath("walk.kfm").toStdString();
    QVERIFY(writeFileWhole(kfmPath, writeKfm(keyframes)));

    // Opened through the document, as Open Kfm or a dropped file opens it.
    frame.document()->OpenKfmFile(kfmPath);
    QCOMPARE(frame.windowTitle(), QString("walk.kfm - Tarvik"));
    QCOMPARE(motion->GetLastFrameIndex(), 22);
    QCOMPARE(motion->keyframeList()->rowCount(), 3);
    QVERIFY(motion->button("PLAY")->isEnabled());

    // Played to its end: Play returns when the view's loop ends on the last frame. Each pass
    // shows the next frame: frames 0 to 22, then the pass that finds the end.
    QTest::mouseClick(motion->button("PLAY"), Qt::LeftButton);
    QVERIFY(motion->playFinished());
    QCOMPARE(clock.readings(), 24);
    QCOMPARE(CurrentFrame, 22);
    QVERIFY(motion->button("PLAY")->isEnabled());
    QVERIFY(!motion->button("PAUSE")->isEnabled());

    // Stepped back one frame: between keyframes 1 and 2, J1 on its way from 20 to 40.
    QTest::mouseClick(motion->button("-"), Qt::LeftButton);
    QCOMPARE(motion->frameSlider()->value(), 21);
    QCOMPARE(CurrentFrame, 21);
    const float before = rkCoordinate::getMotor(LeftFrontJ1);
    QVERIFY(before > 37 && before < 40);

    // The last keyframe shown, its J1 changed to 33 in Pose Control.
    QTest::mouseClick(motion->button("+"), Qt::LeftButton);
    QCOMPARE(CurrentFrame, 22);
    QTableWidget* joints = pose->jointList();
    QTest::mouseClick(joints->viewport(), Qt::LeftButton, {},
                      joints->visualItemRect(joints->item(LeftFrontJ1Row, 0)).center());
    QCOMPARE(pose->currentRow(), LeftFrontJ1Row);
    QCOMPARE(pose->valueEdit()->text(), QString("40"));
    pose->valueEdit()->setFocus();
    pose->valueEdit()->setText("33");
    QTest::keyClick(pose->valueEdit(), Qt::Key_Return);
    QCOMPARE(rkCoordinate::getMotor(LeftFrontJ1), 33.0f);
    QCOMPARE(PoseEdited, 1);
    QCOMPARE(joints->item(LeftFrontJ1Row, 1)->text(), QString("33"));

    // Saved over the last keyframe's pose file with Pose Control's Save, which runs the
    // document's Save Pse and rebuilds the motion.
    const std::string lastPose = motion->GetPosePath(2);
    program.prompter.files.push_back(lastPose);
    program.prompter.answers.push_back(true); // replace the existing file
    QTest::mouseClick(pose->button("Save"), Qt::LeftButton);
    QCOMPARE(PoseEdited, 0);

    // The frames show the change: J1 runs 20 -> 33 over frames 11 to 22.
    rkCoordinate* j1 = rkCoordinate::usbMap.at(LeftFrontJ1);
    QCOMPARE(j1->frameValue(11), 20.0f);
    QCOMPARE(j1->frameValue(22), 33.0f);
    QVERIFY(std::abs(j1->frameValue(21) - (20.0f + 10 * 13.0f / 11)) < 0.01f);
    QCOMPARE(BodyTimeline[22].roll, 10);

    // The user scrubs to the middle of the last interval and sees it in both panels.
    motion->frameSlider()->setValue(17);
    QCOMPARE(CurrentFrame, 17);
    pose->RefreshValues();
    QCOMPARE(pose->jointList()->item(LeftFrontJ1Row, 1)->text(),
             QString::number(int(j1->frameValue(17))));

    QTest::qWait(300);
    QApplication::processEvents();
    QVERIFY(saveTestPicture(pictureOfWindows({&frame, motion, pose}), "panels_beside_view.png"));
    QVERIFY(program.prompter.texts().empty());
}

void WalkthroughTest::pauseKeepsTheFrameAndPlayAfterTheEndStartsOver() {
    OpenedProgram program;
    QVERIFY(program.frame);
    CMainFrame& frame = *program.frame;
    SteppingClock clock;
    frame.view()->setTickClock(clock);
    rkMotionDialog* motion = frame.view()->motionDialog();
    QTemporaryDir folder;
    motion->OnDeleteAll();
    for (int k = 0; k < 2; ++k) {
        std::string path = folder.filePath(QString("p%1.pse").arg(k)).toStdString();
        std::ofstream(path, std::ios::binary) << poseText(10.0f * k, 0);
        if (k > 0)
            motion->SetLastInterval(120); // about two seconds of motion
        motion->AppendPose(path);
    }
    motion->RebuildFrames();
    QCOMPARE(motion->GetLastFrameIndex(), 121);

    // The frame shown by the pass before each reading of the clock, and a click that the
    // loop's next pass of messages delivers.
    std::vector<int> seen;
    std::function<void()> atReading;
    int readingToAct = -1;
    clock.onTick = [&](std::int64_t) {
        seen.push_back(CurrentFrame);
        if (static_cast<int>(seen.size()) == readingToAct && atReading)
            QTimer::singleShot(0, motion, atReading);
    };
    auto clickAt = [&](int reading, const char* caption) {
        seen.clear();
        readingToAct = reading;
        atReading = [motion, caption] {
            QTest::mouseClick(motion->button(caption), Qt::LeftButton);
        };
    };

    // Pause during playback keeps the frame: paused after the pass that showed frame 40.
    clickAt(41, "PAUSE");
    QTest::mouseClick(motion->button("PLAY"), Qt::LeftButton);
    QCOMPARE(CurrentFrame, 40);
    QCOMPARE(motion->frameSlider()->value(), 40);
    QVERIFY(!motion->playFinished());

    // Play goes on from it, one frame a pass, to the end.
    clickAt(-1, "");
    QTest::mouseClick(motion->button("PLAY"), Qt::LeftButton);
    QVERIFY(seen.size() > 2);
    QCOMPARE(seen[1], 40);
    QCOMPARE(seen[2], 41);
    QVERIFY(motion->playFinished());
    QCOMPARE(CurrentFrame, 121);

    // After the natural end, Play starts again from frame 0; stopped two passes in.
    clickAt(3, "STOP");
    QTest::mouseClick(motion->button("PLAY"), Qt::LeftButton);
    QCOMPARE(seen.size(), size_t(3));
    QCOMPARE(seen[1], 0);
    QCOMPARE(seen[2], 1);
    QCOMPARE(CurrentFrame, 0);
    QCOMPARE(motion->frameSlider()->value(), 0);
}

// Spline through 0, 20, 0 at frames 0, 11, 22: c_1 = -30/121, so frame 5 lies at
// 30/11 x 5 - 10/1331 x 125 = 16900/1331 degrees, where the straight line gives 100/11.
void WalkthroughTest::splineThenAKeyframeFromItsCurveThenCheck() {
    OpenedProgram program;
    QVERIFY(program.frame);
    rkMotionDialog* motion = program.frame->view()->motionDialog();
    QTemporaryDir folder;
    motion->OnDeleteAll();
    const float angles[] = {0, 20, 0};
    for (int k = 0; k < 3; ++k) {
        std::string path = folder.filePath(QString("walk_0%1.pse").arg(k)).toStdString();
        std::ofstream(path, std::ios::binary) << poseText(angles[k], 0);
        if (k > 0)
            motion->SetLastInterval(10);
        motion->AppendPose(path);
    }
    motion->RebuildFrames();
    rkCoordinate* j1 = rkCoordinate::usbMap.at(LeftFrontJ1);
    QVERIFY(std::abs(j1->frameValue(5) - 100.0f / 11) < 1e-4f);

    QTest::mouseClick(motion->button("Spline"), Qt::LeftButton);
    QCOMPARE(motion->methodLabel()->text(), QString("Spline  "));
    QVERIFY(std::abs(j1->frameValue(5) - 16900.0f / 1331) < 1e-4f);

    // The pose of frame 5 becomes keyframe 1, saved beside keyframe 0 under the next number.
    motion->frameSlider()->setValue(5);
    QTest::mouseClick(motion->button("Make Keyframe"), Qt::LeftButton);
    const std::string made = folder.filePath("walk_03.pse").toStdString();
    QCOMPARE(motion->GetPosePath(1), made);
    QCOMPARE(motion->GetKeyframeCount(), 4);
    QCOMPARE(motion->methodLabel()->text(), QString("Broken"));
    std::string text;
    QVERIFY(readFileWhole(made, text));
    const PoseFile pose = readPose(text, InteractivePoseReading);
    bool found = false;
    for (const PoseEntry& entry : pose.entries)
        if (entry.name == LeftFrontJ1) {
            found = true;
            QVERIFY(std::abs(entry.degrees - 16900.0f / 1331) < 1e-4f);
        }
    QVERIFY(found);

    // Check rebuilds linearly through the new keyframe: every step is within the limits.
    QTest::mouseClick(motion->button("Check"), Qt::LeftButton);
    QCOMPARE(program.prompter.texts(), (std::vector<std::string>{"Check OK!"}));
    QCOMPARE(motion->methodLabel()->text(), QString("Linear  "));
    QCOMPARE(CurrentFrame, 21);
    QCOMPARE(motion->frameSlider()->value(), 21);
}

QTEST_MAIN(WalkthroughTest)
#include "walkthrough_test.moc"
