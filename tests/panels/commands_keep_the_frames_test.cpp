// Every command that reads the motion's pose files outside a frame build (the saves, Make
// Keyframe, the install, Symmetric Convert, Check, the imports, the exports, a dropped motion)
// leaves the built frames as the last build made them, and the view, the body and Pose Control
// show the slider's frame. The CSV and the six motion files exported before and after each
// command are the same bytes where the command does not change the motion.
#include "app/CMainFrame.h"
#include "app/Command.h"
#include "model/RegistryJoints.h"
#include "model/Timelines.h"
#include "model/rkCoordinate.h"
#include "motion/CTarvikDoc.h"
#include "motion/EditedFlags.h"
#include "motion/KfmFile.h"
#include "motion/PoseFile.h"
#include "panels/rkMotionDialog.h"
#include "panels/rkPoseDialog.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "platform/Paths.h"
#include "support/MainFrameWindows.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "view/CTarvikView.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <map>

namespace fs = std::filesystem;

namespace {

const std::string HeadPan = "/r1/c1/c2-Joint2:12";
constexpr int HeadPanRow = 1;

// Pose k of the motion: every joint within the model's limits, the ears closed, the odd poses
// moved by 2 to 6 degrees a joint, so that the frames between keyframes are not whole numbers.
std::string poseText(int k) {
    // A value well inside each joint's limits, in the registry's key order.
    const float centres[] = {-30, 0,  10, -20, 0,  0, 0,  30, 40, 0,
                             30,  40, 0,  30,  40, 0, 30, 40, 20, 0};
    RegistryJoints joints;
    std::vector<JointValue> values = joints.jointValues();
    for (std::size_t r = 0; r < values.size(); ++r) {
        const bool ear = r == 4 || r == 5;
        values[r].degrees = centres[r] + (ear ? 0.0f : float(k % 2 * (2 + r % 5)));
    }
    return writePose({double(k % 2 * 3), 0, double(-k), double(100 + k), double(k), double(-k)},
                     values);
}

// What the view, the body and Pose Control show, and where the slider stands.
struct Shown {
    int slider = 0;
    int current = 0;
    std::map<std::string, float> joints;
    BodyPosture body;
    QStringList bodyEdits;
    QStringList valueColumn;
    bool operator==(const Shown&) const = default;
};

struct Program {
    MemorySettings settings;
    RecordingPrompter prompter;
    std::unique_ptr<CMainFrame> frame;
    QTemporaryDir folder;
    std::string kfm;

    Program() {
        settings.setInt("4000MOTION_ROOT", "UseMOTION_ROOT", 0);
        PoseEdited = MotionEdited = 0;
        frame = openMainFrame(settings, prompter);
        // Keyframes walk_00 to walk_03 at frames 0, 7, 14 and 21.
        std::vector<KfmWriteKeyframe> keyframes;
        for (int k = 0; k < 4; ++k) {
            const std::string path = file(QString("walk_%1.pse").arg(k, 2, 10, QChar('0')));
            writeFileWhole(path, poseText(k));
            keyframes.push_back({nativeToStored(path), 6, {}});
        }
        kfm = file("walk.kfm");
        writeFileWhole(kfm, writeKfm(keyframes));
    }

    std::string file(const QString& name) const { return folder.filePath(name).toStdString(); }
    CTarvikView* view() const { return frame->view(); }
    rkMotionDialog* motion() const { return view()->motionDialog(); }
    rkPoseDialog* pose() const { return view()->poseDialog(); }
    void click(const char* caption) const {
        QTest::mouseClick(motion()->button(caption), Qt::LeftButton);
    }

    // The CSV, then the six motion files, as the user exports them from the File menu.
    std::map<std::string, std::string> exports() {
        const std::string out = file("exports");
        fs::remove_all(out);
        fs::create_directory(out);
        prompter.files = {out + "/motion.csv"};
        frame->command(Command::ExportMotionCsv)->trigger();
        prompter.files = {out + "/a_walk.mtn"};
        frame->command(Command::ExportAllSortOfMtn)->trigger();
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(out)) {
            std::string bytes;
            readFileWhole(entry.path().string(), bytes);
            files[entry.path().filename().string()] = bytes;
        }
        return files;
    }

    // Stop, then "+" until the frame.
    void goTo(int frame) const {
        click("STOP");
        for (int f = 0; f < frame; ++f)
            click("+");
    }

    Shown shown() const {
        pose()->RefreshValues();
        Shown now;
        now.slider = motion()->frameSlider()->value();
        now.current = CurrentFrame;
        for (const JointValue& joint : RegistryJoints().jointValues())
            now.joints[joint.name] = joint.degrees;
        now.body = view()->bodyPosture();
        for (int i = 0; i < BodyValueCount; ++i)
            now.bodyEdits << pose()->bodyEdit(i)->text();
        for (int row = 0; row < pose()->jointList()->rowCount(); ++row)
            now.valueColumn << pose()->jointList()->item(row, 1)->text();
        return now;
    }
};

} // namespace

class CommandsKeepTheFramesTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandLeavesTheBuiltFramesAndShowsTheSlidersFrame();
    void savingAPoseKeepsThePoseBeingEdited();
};

void CommandsKeepTheFramesTest::everyCommandLeavesTheBuiltFramesAndShowsTheSlidersFrame() {
    Program program;
    QVERIFY(program.frame);
    CMainFrame& frame = *program.frame;
    RecordingPrompter& prompter = program.prompter;
    CTarvikView* view = program.view();
    rkMotionDialog* motion = program.motion();

    // Tables for the two imports.
    const std::string legs = program.file("trot.txt");
    writeFileWhole(legs, "0 0 0 0 0 0 0 0 0 0 0 0\n100000 0 0 0 0 0 0 0 0 0 0 0\n");
    const std::string jointData = program.file("wave.txt");
    writeFileWhole(jointData, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");

    struct Case {
        const char* name;
        int from; // the slider's frame when the command starts
        std::function<void()> run;
        bool changesTheMotion; // its keyframe list: the motion files differ
        int sliderAfter;       // -1: the slider stays and everything shows as before
    };
    const Case cases[] = {
        {"Save Kfm over the open file", 5,
         [&] {
             prompter.files = {program.kfm};
             program.click("Save");
         },
         false, -1},
        {"Save Pse to a file of no keyframe", 5,
         [&] {
             prompter.files = {program.file("other.pse")};
             QTest::mouseClick(program.pose()->button("Save"), Qt::LeftButton);
         },
         false, -1},
        {"Save Pse over the keyframe shown", 7,
         [&] {
             prompter.files = {motion->GetPosePath(1)};
             QTest::mouseClick(program.pose()->button("Save"), Qt::LeftButton);
         },
         false, 7},
        {"Make Keyframe", 5, [&] { program.click("Make Keyframe"); }, true, -1},
        {"Install Motion", 5,
         [&] {
             QTest::mouseClick(motion->useMotionRootBox(), Qt::LeftButton);
             prompter.folders = {program.file("installed")};
             frame.command(Command::InstallMotion)->trigger();
             QTest::mouseClick(motion->useMotionRootBox(), Qt::LeftButton);
         },
         false, -1},
        {"Export All sort of Mtn", 5,
         [&] {
             prompter.files = {program.file("a_again.mtn")};
             frame.command(Command::ExportAllSortOfMtn)->trigger();
         },
         false, -1},
        {"Symmetric Convert twice", 5,
         [&] {
             prompter.answers = {true};
             frame.command(Command::SymmetricConvert)->trigger();
             program.goTo(5);
             prompter.answers = {true};
             frame.command(Command::SymmetricConvert)->trigger();
         },
         false, 0},
        {"Symmetric Convert stopped at its first pose", 5,
         [&] {
             // Keyframe 0's pose as an older version, which the conversion refuses.
             const std::string first = motion->GetPosePath(0);
             std::string bytes;
             readFileWhole(first, bytes);
             writeFileWhole(first, "#VELDKPF V1.1" + bytes.substr(bytes.find('\n')));
             prompter.answers = {true};
             frame.command(Command::SymmetricConvert)->trigger();
             writeFileWhole(first, bytes);
         },
         false, -1},
        {"Check", 5, [&] { program.click("Check"); }, false, 20},
        {"Walk import (F12)", 5,
         [&] {
             prompter.files = {legs, std::nullopt};
             prompter.folders = {program.file("walks")};
             QTest::keyClick(view, Qt::Key_F12);
         },
         false, -1},
        {"Joint data import (F9)", 5,
         [&] {
             prompter.files = {jointData};
             prompter.folders = {program.file("waves")};
             QTest::keyClick(view, Qt::Key_F9);
         },
         false, -1},
        {"The same motion dropped", 5, [&] { frame.OnDropFiles({program.kfm}); }, false, 0},
    };

    for (const char* target : {"installed", "walks", "waves"})
        fs::create_directory(program.file(target));
    // The only texts a command may show here.
    const std::vector<std::string> expected = {
        "Check OK!", "Do you really want to convert current motion symmetrically?",
        "This is not VELDKPF v1.2"};

    for (const Case& command : cases) {
        const QByteArray name(command.name);
        PoseEdited = MotionEdited = 0;
        QVERIFY2(frame.document()->OpenKfmFile(program.kfm), name);
        QCOMPARE(motion->GetLastFrameIndex(), 21);
        const auto before = program.exports();
        QCOMPARE(before.size(), size_t(7));
        program.goTo(command.from);
        const Shown atStart = program.shown();
        QCOMPARE(atStart.slider, command.from);
        QSignalSpy drawn(motion, &rkMotionDialog::frameShown);
        prompter.clear();

        command.run();

        const Shown after = program.shown();
        if (command.sliderAfter < 0) {
            QVERIFY2(after == atStart, name);
        } else {
            QVERIFY2(after.slider == command.sliderAfter, name);
            QVERIFY2(after.current == after.slider, name);
            // The frame shown is the slider's, drawn last of all.
            QVERIFY2(!drawn.isEmpty() && drawn.last().at(0).toInt() == after.slider, name);
            for (const auto& [joint, degrees] : after.joints)
                QVERIFY2(degrees == rkCoordinate::usbMap.at(joint)->frameValue(after.slider),
                         name + " " + QByteArray::fromStdString(joint));
            QVERIFY2(after.body == realBody(BodyTimeline[after.slider]), name);
            QVERIFY2(after.bodyEdits[0] == QString::number(BodyTimeline[after.slider].roll), name);
        }
        for (const std::string& text : prompter.texts())
            QVERIFY2(std::find(expected.begin(), expected.end(), text) != expected.end(),
                     name + ": " + QByteArray::fromStdString(text));

        const auto afterExports = program.exports();
        QVERIFY2(afterExports.at("motion.csv") == before.at("motion.csv"), name);
        for (const auto& [file, bytes] : before)
            if (file != "motion.csv")
                QVERIFY2((afterExports.at(file) == bytes) != command.changesTheMotion,
                         name + " " + QByteArray::fromStdString(file));
    }
}

// In Pose Control, with no motion loaded: Roll 5 with Enter, Head Pan 30 with Enter, Save. The
// pose stays as it was typed, and the next pose saved carries the same body line.
void CommandsKeepTheFramesTest::savingAPoseKeepsThePoseBeingEdited() {
    Program program;
    QVERIFY(program.frame);
    rkPoseDialog* pose = program.pose();
    QTableWidget* joints = pose->jointList();
    QTest::mouseClick(joints->viewport(), Qt::LeftButton, {},
                      joints->visualItemRect(joints->item(HeadPanRow, 0)).center());
    QCOMPARE(pose->currentRow(), HeadPanRow);
    QLineEdit* roll = pose->bodyEdit(BodyRoll);
    roll->setFocus();
    roll->selectAll();
    QTest::keyClicks(roll, "5");
    QTest::keyClick(roll, Qt::Key_Return);
    QLineEdit* value = pose->valueEdit();
    value->setFocus();
    value->selectAll();
    QTest::keyClicks(value, "30");
    QTest::keyClick(value, Qt::Key_Return);
    QCOMPARE(rkCoordinate::getMotor(HeadPan), 30.0f);

    const std::string first = program.file("first.pse");
    const std::string second = program.file("second.pse");
    for (const std::string& path : {first, second}) {
        program.prompter.files = {path};
        QTest::mouseClick(pose->button("Save"), Qt::LeftButton);
        QCOMPARE(roll->text(), QString("5"));
        QCOMPARE(rkCoordinate::getMotor(HeadPan), 30.0f);
        QCOMPARE(program.view()->bodyPosture().roll, 5.0);
        std::string text;
        QVERIFY(readFileWhole(path, text));
        const PoseFile saved = readPose(text, InteractivePoseReading);
        QCOMPARE(saved.bodyCount, 6);
        QCOMPARE(saved.body, (BodyPosture{5, 0, 0, 0, 0, 0}));
        QCOMPARE(text.substr(0, text.find('\n', 14) + 1),
                 std::string("#VELDKPF V1.2\n5 0 0 0 0 0\n"));
    }
    QCOMPARE(PoseEdited, 0);
    QVERIFY(program.prompter.texts().empty());
}

QTEST_MAIN(CommandsKeepTheFramesTest)
#include "commands_keep_the_frames_test.moc"
