// Export Motion as CSV and Save Motion Movie write the frames built. When the last build
// stopped at a pose file it could not open, those frames are not the whole motion: both
// refuse, naming the pose, and write nothing, also once the pose is back but the frames were
// not built again. Built again, they write every frame of the motion.
#include "app/CMainFrame.h"
#include "app/Command.h"
#include "model/RegistryJoints.h"
#include "motion/CTarvikDoc.h"
#include "motion/KfmFile.h"
#include "motion/PoseFile.h"
#include "panels/rkMotionDialog.h"
#include "platform/CompressorDialog.h"
#include "platform/Paths.h"
#include "platform/WholeFileWriting.h"
#include "support/DrivenProgram.h"
#include "support/MovieReadBack.h"
#include "support/RecordingPrompter.h"
#include "view/CTarvikView.h"

#include <QtTest>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

const std::string HeadPan = "/r1/c1/c2-Joint2:12";
constexpr int HeadPanColumn = 1;

// Keyframe k at frame 9 k with the head pan at 18 k degrees: frame f holds 2 f degrees.
std::string poseText(int k) {
    std::vector<JointValue> values = RegistryJoints().jointValues();
    for (JointValue& value : values)
        value.degrees = value.name == HeadPan ? 18.0f * k : 0.0f;
    return writePose({}, values);
}

std::string refusal(const std::string& pose) {
    return "The pose file " + pose +
           " could not be opened when the frames of this motion were last built, so they do not "
           "hold the whole motion. Nothing was exported. Build the frames again (Linear) once "
           "the pose file is there.";
}

} // namespace

class ExportsHoldTheWholeMotionTest : public QObject {
    Q_OBJECT
private slots:
    void exportsOfAStoppedBuildAreRefused();
};

void ExportsHoldTheWholeMotionTest::exportsOfAStoppedBuildAreRefused() {
    DrivenProgram program;
    QVERIFY(program.frame);
    RecordingPrompter& prompter = program.prompter;
    CTarvikView* view = program.frame->view();
    view->compressorChooser().answer = [](CompressorDialog&) { return true; };

    // p0 to p4, eight in-between frames each: frames 0 to 36.
    std::vector<std::string> poses;
    std::vector<KfmWriteKeyframe> keyframes;
    for (int k = 0; k < 5; ++k) {
        poses.push_back(program.file("p" + std::to_string(k) + ".pse"));
        QVERIFY(writeFileWhole(poses.back(), poseText(k)));
        keyframes.push_back({nativeToStored(poses.back()), 8, {}});
    }
    const std::string kfm = program.file("walk.kfm");
    QVERIFY(writeFileWhole(kfm, writeKfm(keyframes)));
    const std::string csv = program.file("motiondata.csv");
    const std::string movie = program.file("motion.avi");

    // Each export refused with its message, nothing written.
    const auto bothRefused = [&](const std::string& pose) {
        for (const Command command : {Command::ExportMotionCsv, Command::SaveMotionMovie}) {
            prompter.clear();
            prompter.files = {command == Command::ExportMotionCsv ? csv : movie};
            program.trigger(command);
            QCOMPARE(prompter.texts(), std::vector<std::string>{refusal(pose)});
            QCOMPARE(prompter.entries.back().icon, MessageIcon::Warning);
        }
        QVERIFY(!std::filesystem::exists(csv));
        QVERIFY(!std::filesystem::exists(movie));
    };
    // Both written, with every frame of the motion.
    const auto bothWhole = [&] {
        prompter.clear();
        prompter.files = {csv};
        program.trigger(Command::ExportMotionCsv);
        prompter.files = {movie};
        program.trigger(Command::SaveMotionMovie);
        QCOMPARE(prompter.texts(), std::vector<std::string>{});
        const QStringList lines =
            QString::fromStdString(DrivenProgram::contents(csv)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 37);
        for (int f = 0; f < 37; ++f)
            QCOMPARE(lines[f].split(',')[HeadPanColumn], QString::asprintf("%f", 2.0 * f));
        // Frames 0, 6, ... 36.
        QCOMPARE(readMovieBack(movie).packets.size(), std::size_t{7});
        std::filesystem::remove(csv);
        std::filesystem::remove(movie);
    };

    // The build stops at p2, between frames 9 and 18.
    std::remove(poses[2].c_str());
    prompter.clear();
    program.openKfm(kfm);
    QCOMPARE(prompter.texts(), std::vector<std::string>{"Can't find file: " + poses[2]});
    bothRefused(poses[2]);
    if (QTest::currentTestFailed())
        return;

    // Put back, but the frames are still those of the stopped build.
    QVERIFY(writeFileWhole(poses[2], poseText(2)));
    bothRefused(poses[2]);
    if (QTest::currentTestFailed())
        return;

    program.click("Linear");
    bothWhole();
    if (QTest::currentTestFailed())
        return;

    // A spline build that stops leaves frames of two builds.
    std::remove(poses[3].c_str());
    prompter.clear();
    program.click("Spline");
    QCOMPARE(prompter.texts(), std::vector<std::string>{"Can't find file: " + poses[3]});
    bothRefused(poses[3]);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(writeFileWhole(poses[3], poseText(3)));
    program.click("Linear");
    bothWhole();
}

QTEST_MAIN(ExportsHoldTheWholeMotionTest)
#include "exports_hold_the_whole_motion_test.moc"
