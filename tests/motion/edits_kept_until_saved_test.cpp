// An edited motion or pose stays marked edited until it is saved, or until the user said No to
// saving it and the command went on to replace it: No followed by a cancelled file dialog or
// folder browser leaves it marked, and a Yes whose save is cancelled or refused stops the
// command. Each case ends with File > Exit, which must still ask, and whose Yes keeps the edit
// in the file chosen.
#include "motion/KfmFile.h"
#include "support/DrivenProgram.h"

#include <QSlider>

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

const char* const SavePseOffer = "Pose seems edited. Save Pse?";
const char* const SaveKfmOffer = "Motion seems edited. Save Kfm?";
const char* const InvalidRoot = "Invalid MOTION_ROOT";

// The interval that follows keyframe 1 in the keyframe file.
int secondInterval(const std::string& kfm) {
    const KfmFile file = readKfm(DrivenProgram::contents(kfm));
    return file.keyframes.size() > 2 ? file.keyframes[2].intervalBefore : -1;
}

// Whether one joint of the pose file stands at `degrees`.
bool poseHolds(const std::string& pse, float degrees) {
    const std::string bytes = DrivenProgram::contents(pse);
    if (bytes.empty())
        return false;
    for (const PoseEntry& entry : readPose(bytes, InteractivePoseReading).entries)
        if (entry.degrees == degrees)
            return true;
    return false;
}

} // namespace

class EditsKeptUntilSavedTest : public QObject {
    Q_OBJECT
private slots:
    void anEditIsLostOnlyWhenTheUserLetItGo();
};

// The motion root is the test's folder; robot/Kfm/walk.kfm has three poses in robot/Pse with
// intervals 10 and 10. The user types 25 into the second row's interval, or 20 into a joint of
// Pose Control, then runs the command.
void EditsKeptUntilSavedTest::anEditIsLostOnlyWhenTheUserLetItGo() {
    QTemporaryDir root;
    const std::string base = root.path().toStdString();
    const std::string robot = base + "/robot";
    const std::string kfmFolder = robot + "/Kfm";
    const std::string installed = base + "/installed";
    const std::string other = base + "/other";
    fs::create_directory(other);
    const std::string original = DrivenProgram::putWalkBelowRoot(base);
    const std::string kfm = kfmFolder + "/walk.kfm";
    const std::string otherKfm = other + "/other.kfm";
    const std::string edited = base + "/edited.pse";
    const std::string gone = other + "/gone.kfm";

    using Run = std::function<void(DrivenProgram&)>;
    // Motion Control's Set, choosing another motion root: the poses lie outside it.
    const auto moveRootAway = [&](DrivenProgram& program) {
        program.prompter.folders = {other};
        program.click("Set");
        program.prompter.clear();
    };
    struct Case {
        const char* name;
        bool poseEdit; // else the motion's interval
        Run before;    // what the user did before the command, after the edit
        Run run;       // the command with its answers
        std::vector<std::string> told;
        bool exited; // the command was Exit, and the program ended
        bool stillEdited;
    };
    const Case cases[] = {
        {"Make Mtns from Kfms, No, the browser cancelled",
         false,
         {},
         [&](DrivenProgram& program) {
             program.prompter.answers = {false};
             program.trigger(Command::MakeMtnsFromKfms);
         },
         {SaveKfmOffer},
         false,
         true},
        {"Install Motion's folder form (F8), No, the browser cancelled",
         false,
         {},
         [&](DrivenProgram& program) {
             program.prompter.answers = {false};
             QTest::keyClick(program.frame->view(), Qt::Key_F8);
         },
         {SaveKfmOffer},
         false,
         true},
        {"Open Kfm, No, the file dialog cancelled",
         false,
         {},
         [&](DrivenProgram& program) {
             program.prompter.answers = {false};
             program.trigger(Command::OpenKfm);
         },
         {SaveKfmOffer},
         false,
         true},
        {"Exit, Yes, the save dialog cancelled",
         false,
         {},
         [&](DrivenProgram& program) {
             program.prompter.answers = {true};
             program.prompter.files = {std::nullopt};
             program.trigger(Command::Exit);
         },
         {SaveKfmOffer},
         false,
         true},
        {"Exit, Yes, the save refused",
         false,
         moveRootAway,
         [&](DrivenProgram& program) {
             program.prompter.answers = {true};
             program.prompter.files = {kfm};
             program.trigger(Command::Exit);
         },
         {SaveKfmOffer, InvalidRoot},
         false,
         true},
        {"Install Motion's folder form (F8), Yes, the save refused",
         false,
         moveRootAway,
         [&](DrivenProgram& program) {
             program.prompter.answers = {true};
             program.prompter.files = {kfm};
             program.prompter.folders = {kfmFolder, installed};
             QTest::keyClick(program.frame->view(), Qt::Key_F8);
         },
         {SaveKfmOffer, InvalidRoot},
         false,
         true},
        {"Open Pse, Yes, the save dialog cancelled",
         true,
         {},
         [&](DrivenProgram& program) {
             program.prompter.answers = {true};
             program.prompter.files = {std::nullopt, robot + "/Pse/walk_02.pse"};
             program.trigger(Command::OpenPse);
         },
         {SavePseOffer},
         false,
         true},
        {"a click on the third keyframe, Yes, the save dialog cancelled",
         true,
         {},
         [&](DrivenProgram& program) {
             program.prompter.answers = {true};
             program.prompter.files = {std::nullopt};
             program.clickRow(2);
         },
         {SavePseOffer},
         false,
         true},
        {"the frame slider's arrow key, Yes, the save dialog cancelled",
         true,
         {},
         [&](DrivenProgram& program) {
             program.prompter.answers = {true};
             program.prompter.files = {std::nullopt};
             QSlider* slider = program.motion()->frameSlider();
             slider->setFocus();
             QTest::keyClick(slider, Qt::Key_Right);
         },
         {SavePseOffer},
         false,
         true},
        {"a keyframe file dropped that can't be read",
         false,
         {},
         [&](DrivenProgram& program) { program.frame->OnDropFiles({gone}); },
         {"Can't open file: " + gone},
         false,
         true},
        {"a keyframe file dropped over the edited motion",
         false,
         {},
         [&](DrivenProgram& program) { program.frame->OnDropFiles({otherKfm}); },
         {},
         false,
         false},
        {"a keyframe file dropped over the edited pose",
         true,
         {},
         [&](DrivenProgram& program) { program.frame->OnDropFiles({otherKfm}); },
         {},
         false,
         false},
        {"Open Kfm, No, another motion opened",
         false,
         {},
         [&](DrivenProgram& program) {
             program.prompter.answers = {false};
             program.prompter.files = {otherKfm};
             program.trigger(Command::OpenKfm);
         },
         {SaveKfmOffer},
         false,
         false},
        {"Exit, Yes, saved",
         false,
         {},
         [&](DrivenProgram& program) {
             program.prompter.answers = {true};
             program.prompter.files = {kfm};
             program.trigger(Command::Exit);
         },
         {SaveKfmOffer},
         true,
         false},
    };
    for (const Case& c : cases) {
        const QByteArray name(c.name);
        writeFileWhole(kfm, original);
        writeFileWhole(otherKfm, original);
        fs::remove(edited);
        fs::remove_all(installed);
        fs::create_directory(installed);
        DrivenProgram program(base);
        QVERIFY2(program.frame, name);
        program.openKfm(kfm);
        QVERIFY2(program.motion()->GetKeyframeCount() == 3, name);
        if (c.poseEdit) {
            program.typeJointValue(1, "20");
            QVERIFY2(PoseEdited == 1, name);
        } else {
            program.typeInterval(1, "25");
            QVERIFY2(program.motion()->GetInterval(1) == 25 && MotionEdited == 1, name);
        }
        program.prompter.clear();
        if (c.before)
            c.before(program);

        c.run(program);
        QVERIFY2(program.prompter.texts() == c.told, name);
        QVERIFY2(program.frame->isVisible() == !c.exited, name);
        QVERIFY2(secondInterval(kfm) == (c.exited ? 25 : 10), name);
        QVERIFY2(fs::is_empty(installed), name);
        if (c.exited)
            continue;
        if (!c.stillEdited) {
            // Nothing is left to save: Exit asks nothing.
            program.prompter.clear();
            program.trigger(Command::Exit);
            QVERIFY2(program.prompter.texts().empty(), name);
            QVERIFY2(!program.frame->isVisible(), name);
            QVERIFY2(secondInterval(kfm) == 10, name);
            continue;
        }
        // The edit is where the user left it, and Exit still offers to save it.
        if (!c.poseEdit)
            QVERIFY2(program.motion()->GetInterval(1) == 25, name);
        if (c.before) {
            program.prompter.folders = {base};
            program.click("Set");
        }
        program.prompter.clear();
        program.prompter.answers = {true};
        program.prompter.files = {c.poseEdit ? edited : kfm};
        program.trigger(Command::Exit);
        QVERIFY2(program.prompter.texts() ==
                     std::vector<std::string>{c.poseEdit ? SavePseOffer : SaveKfmOffer},
                 name);
        QVERIFY2(!program.frame->isVisible(), name);
        if (c.poseEdit)
            QVERIFY2(poseHolds(edited, 20.0f), name);
        else
            QVERIFY2(secondInterval(kfm) == 25, name);
    }
}

QTEST_MAIN(EditsKeptUntilSavedTest)
#include "edits_kept_until_saved_test.moc"
