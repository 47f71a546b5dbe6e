// The commands that step through a motion's frames (Export Motion as CSV, Save Motion Movie,
// Check, Play to the end) leave one frame current, and every window shows that frame once the
// command has returned: the slider and its counter, the 3-D view, Pose Control's values and
// body, and the pose that Save Pse writes. The exports leave the frame they found.
#include "app/CMainFrame.h"
#include "app/Command.h"
#include "model/RegistryJoints.h"
#include "model/Timelines.h"
#include "motion/CTarvikDoc.h"
#include "motion/KfmFile.h"
#include "motion/PoseFile.h"
#include "panels/rkMotionDialog.h"
#include "panels/rkPoseDialog.h"
#include "platform/CompressorDialog.h"
#include "platform/Paths.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/DrivenProgram.h"
#include "support/RecordingPrompter.h"
#include "support/SteppingClock.h"
#include "view/CTarvikView.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const std::string HeadPan = "/r1/c1/c2-Joint2:12";
const std::string LeftFrontJ1 = "/r2/c1-Joint2:21";
constexpr int HeadPanRow = 1;
constexpr int LeftFrontJ1Row = 6;

// Keyframe k at frame 9 k, its head pan and left front J1 at 18 k degrees and its body roll at
// 9 k: frame f of the motion holds 2 f degrees and a roll of f.
std::string poseText(int k) {
    std::vector<JointValue> values = RegistryJoints().jointValues();
    for (JointValue& value : values)
        value.degrees = value.name == HeadPan || value.name == LeftFrontJ1 ? 18.0f * k : 0.0f;
    return writePose({9.0 * k, 0, 0, 0, 0, 0}, values);
}

// Every pixel within a few levels of shading of the other's.
bool samePicture(const QImage& one, const QImage& other) {
    if (one.size() != other.size())
        return false;
    constexpr int Levels = 8;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > Levels || std::abs(qGreen(a) - qGreen(b)) > Levels ||
                std::abs(qBlue(a) - qBlue(b)) > Levels)
                return false;
        }
    return true;
}

float jointIn(const PoseFile& pose, const std::string& name) {
    for (const PoseEntry& entry : pose.entries)
        if (entry.name == name)
            return entry.degrees;
    return -1000;
}

} // namespace

class SteppingCommandsShowTheirLastFrameTest : public QObject {
    Q_OBJECT
private slots:
    void everyWindowShowsTheFrameTheCommandLeft();
};

void SteppingCommandsShowTheirLastFrameTest::everyWindowShowsTheFrameTheCommandLeft() {
    DrivenProgram program;
    const std::unique_ptr<CMainFrame>& frame = program.frame;
    QVERIFY(frame);
    RecordingPrompter& prompter = program.prompter;
    CTarvikView* view = frame->view();
    rkMotionDialog* motion = view->motionDialog();
    rkPoseDialog* pose = view->poseDialog();
    SteppingClock clock;
    view->setTickClock(clock);
    view->compressorChooser().answer = [](CompressorDialog&) { return true; };
    QTRY_VERIFY_WITH_TIMEOUT(view->scenesDrawn() > 0, 10000);

    // Head Pan picked in Pose Control: its value edit follows the frame as well.
    QTableWidget* joints = pose->jointList();
    QTest::mouseClick(joints->viewport(), Qt::LeftButton, {},
                      joints->visualItemRect(joints->item(HeadPanRow, 0)).center());
    QCOMPARE(pose->currentRow(), HeadPanRow);

    std::vector<KfmWriteKeyframe> keyframes;
    for (int k = 0; k < 4; ++k) {
        const std::string path = program.file("walk_" + std::to_string(k) + ".pse");
        QVERIFY(writeFileWhole(path, poseText(k)));
        keyframes.push_back({nativeToStored(path), 8, {}});
    }
    const std::string kfm = program.file("walk.kfm");
    QVERIFY(writeFileWhole(kfm, writeKfm(keyframes)));

    struct Case {
        const char* name;
        std::function<void()> run;
        int leaves; // the frame the command leaves current
    };
    // The last frame is 27, and the slider stands at 14. Check's ear pass ends on the frame
    // before the last.
    const Case cases[] = {
        {"Export Motion as CSV",
         [&] {
             prompter.files = {program.file("motion.csv")};
             program.trigger(Command::ExportMotionCsv);
         },
         14},
        {"Save Motion Movie",
         [&] {
             prompter.files = {program.file("motion.avi")};
             program.trigger(Command::SaveMotionMovie);
         },
         14},
        {"Check", [&] { program.click("Check"); }, 26},
        {"Play to the end", [&] { program.click("PLAY"); }, 27},
    };

    for (const Case& command : cases) {
        const QByteArray name(command.name);
        QVERIFY2(frame->document()->OpenKfmFile(kfm), name);
        QVERIFY2(motion->GetLastFrameIndex() == 27, name);
        program.click("STOP");
        for (int f = 0; f < 14; ++f)
            program.click("+");
        QVERIFY2(motion->frameSlider()->value() == 14, name);
        prompter.clear();

        command.run();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        const int f = command.leaves;
        const QString degrees = QString::number(2 * f);
        QVERIFY2(prompter.texts().empty() ||
                     prompter.texts() == std::vector<std::string>{"Check OK!"},
                 name);
        QVERIFY2(CurrentFrame == f, name);
        QVERIFY2(motion->frameSlider()->value() == f, name);
        QVERIFY2(motion->frameCounter()->text() == QString::number(f), name);
        QVERIFY2(pose->bodyEdit(BodyRoll)->text() == QString::number(f), name);
        QVERIFY2(pose->valueEdit()->text() == degrees, name);
        QVERIFY2(pose->jointList()->item(HeadPanRow, 1)->text() == degrees, name);
        QVERIFY2(pose->jointList()->item(LeftFrontJ1Row, 1)->text() == degrees, name);

        // The picture in the view is the one the current frame draws. It is read from the
        // view's own frame buffer, which no other window covers; a picture still to be drawn is
        // drawn there first. With other programs busy on the display, drawings of one frame
        // were seen to differ by a few levels of shading on the head; another frame's picture
        // differs by far more.
        const QImage shown = view->grabFramebuffer();
        view->RenderScene();
        view->RenderScene();
        QVERIFY2(!shown.isNull() && samePicture(shown, view->grabFramebuffer()), name);

        // Save Pse in Pose Control writes the frame shown.
        const std::string saved = program.file("saved.pse");
        prompter.files = {saved};
        QTest::mouseClick(pose->button("Save"), Qt::LeftButton);
        std::string text;
        QVERIFY2(readFileWhole(saved, text), name);
        const PoseFile written = readPose(text, InteractivePoseReading);
        QVERIFY2(written.body.roll == f, name);
        QVERIFY2(jointIn(written, HeadPan) == 2.0f * f, name);
        QVERIFY2(jointIn(written, LeftFrontJ1) == 2.0f * f, name);
    }
}

QTEST_MAIN(SteppingCommandsShowTheirLastFrameTest)
#include "stepping_commands_show_their_last_frame_test.moc"
