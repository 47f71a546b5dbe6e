// A pose file whose entries name joints the robot does not have gives one message for the
// file, however many such entries it holds: the registry's words for the first name, then how
// many there were and the first few names. The entries the robot has are applied. A frame
// build tells the names of all its pose files at once, and so does each command that reads
// every pose of a motion (the saves, exports and installs), however many files it writes.
#include "app/CMainFrame.h"
#include "app/Command.h"
#include "model/RegistryJoints.h"
#include "motion/KfmFile.h"
#include "platform/Paths.h"
#include "platform/WholeFileWriting.h"
#include "support/DrivenProgram.h"
#include "support/RecordingPrompter.h"

#include <QtTest>

#include <filesystem>
#include <functional>

namespace {

const std::string HeadPan = "/r1/c1/c2-Joint2:12";

// A pose file as the user may get one: the head pan at `degrees`, then entries of the names
// given, each at 0.
std::string poseWith(int degrees, const std::vector<std::string>& unknown) {
    std::string text = "#VELDKPF V1.2\n0 0 0 0 0 0\n" + std::to_string(unknown.size() + 1) + "\n" +
                       HeadPan + " ,\n" + std::to_string(degrees) + "\n";
    for (const std::string& name : unknown)
        text += name + " ,\n0\n";
    return text;
}

} // namespace

class UnknownJointNamesTest : public QObject {
    Q_OBJECT
private slots:
    void aFileTellsItsUnknownNamesOnce();
};

void UnknownJointNamesTest::aFileTellsItsUnknownNamesOnce() {
    DrivenProgram program;
    QVERIFY(program.frame);
    RecordingPrompter& prompter = program.prompter;

    // 150,000 entries of ten names, a to j over and over.
    std::vector<std::string> many;
    for (int k = 0; k < 150000; ++k)
        many.push_back(std::string(1, static_cast<char>('a' + k % 10)));
    const std::string manyPose = program.file("many.pse");
    QVERIFY(writeFileWhole(manyPose, poseWith(30, many)));
    const std::string onePose = program.file("one.pse");
    QVERIFY(writeFileWhole(onePose, poseWith(40, {"/r7/tail3"})));
    // A motion of three poses, each with two names the robot lacks; the build applies the
    // first two, the last is only the later pose of its pair.
    std::vector<KfmWriteKeyframe> keyframes;
    for (int k = 0; k < 3; ++k) {
        const std::string path = program.file("m" + std::to_string(k) + ".pse");
        const std::string n = std::to_string(k);
        QVERIFY(writeFileWhole(path, poseWith(10 * k, {"bad" + n + "a", "bad" + n + "b"})));
        keyframes.push_back({nativeToStored(path), 4, {}});
    }
    const std::string kfm = program.file("walk.kfm");
    QVERIFY(writeFileWhole(kfm, writeKfm(keyframes)));

    // The motion's six unknown entries, as the commands that read all its poses tell them.
    const std::string motionTold =
        "rkCoordinate::setMotor: Can't find USB Name: bad0a\nIn all 6 entries name joints that "
        "the robot does not have (bad0a, bad0b, bad1a, bad1b, bad2a, ...); their values were not "
        "applied.";
    const std::string installed = program.file("installed");
    QVERIFY(std::filesystem::create_directory(installed));
    // A folder of its own for Make Mtns from Kfms, holding the motion alone.
    const std::string batchFolder = program.file("batch");
    QVERIFY(std::filesystem::create_directory(batchFolder));
    QVERIFY(writeFileWhole(batchFolder + "/walk.kfm", writeKfm(keyframes)));

    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> told;
        float headPan; // afterwards
    };
    const Case cases[] = {
        {"Open Pse of 150,000 unknown entries",
         [&] {
             prompter.files = {manyPose};
             program.trigger(Command::OpenPse);
         },
         {"rkCoordinate::setMotor: Can't find USB Name: a\nIn all 150000 entries name joints that "
          "the robot does not have (a, b, c, d, e, ...); their values were not applied."},
         30},
        {"Open Pse of one unknown entry",
         [&] {
             prompter.files = {onePose};
             program.trigger(Command::OpenPse);
         },
         {"rkCoordinate::setMotor: Can't find USB Name: /r7/tail3"},
         40},
        {"Open Kfm, its frames built",
         [&] { program.openKfm(kfm); },
         {"rkCoordinate::setMotor: Can't find USB Name: bad0a\nIn all 4 entries name joints that "
          "the robot does not have (bad0a, bad0b, bad1a, bad1b); their values were not applied."},
         0},
        // The commands that read every pose of the motion tell its names once, whatever the
        // number of keyframes or of files written.
        {"Save Kfm",
         [&] {
             prompter.files = {program.file("saved.kfm")};
             program.trigger(Command::SaveKfm);
         },
         {motionTold},
         0},
        {"Export All sort of Mtn",
         [&] {
             prompter.files = {program.file("a_walk.mtn")};
             program.trigger(Command::ExportAllSortOfMtn);
         },
         {motionTold},
         0},
        {"Install Motion",
         [&] {
             program.setUseMotionRoot(true);
             prompter.folders = {installed};
             program.trigger(Command::InstallMotion);
             program.setUseMotionRoot(false);
         },
         {motionTold},
         0},
        {"Make Mtns from Kfms",
         [&] {
             prompter.folders = {batchFolder};
             prompter.answers = {true};
             program.trigger(Command::MakeMtnsFromKfmsKey);
         },
         {"Do you Save Mtn Files in Mtn Folder?\n[Yes]: in Mtn Folder\n[No ]: in Kfm/TmpMtn "
          "Folder",
          motionTold, "Mtn files are generated in Mtn folder\n1 motion was converted."},
         0},
        {"Add Pose of 150,000 unknown entries as the first keyframe",
         [&] {
             program.click("Delete All");
             prompter.files = {manyPose};
             program.click("Add   Pose");
         },
         {"rkCoordinate::setMotor: Can't find USB Name: a\nIn all 150000 entries name joints that "
          "the robot does not have (a, b, c, d, e, ...); their values were not applied."},
         30},
    };
    // Every command is run and judged, so that a failure names all that tell too much.
    QStringList wrong;
    for (const Case& command : cases) {
        prompter.clear();
        command.run();
        if (prompter.texts() != command.told || prompter.entries.empty() ||
            prompter.entries.back().icon != MessageIcon::Information ||
            RegistryJoints().getMotor(HeadPan) != command.headPan)
            wrong << QString("%1 (%2 told)").arg(command.name).arg(prompter.texts().size());
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
}

QTEST_MAIN(UnknownJointNamesTest)
#include "unknown_joint_names_test.moc"
