// A pose edited in Pose Control on a keyframe is never replaced without the user's word: every
// Motion Control command that rebuilds the frames first offers to save it, under the name of
// the keyframe it was edited on (Yes saves it there, No lets it go), and the exports that walk
// the frames put the frame and the edit back, so that Exit still offers it under that name.
// Afterwards every pose file holds what the user chose, and no other keyframe's pose changed.
#include "motion/EditedFlags.h"
#include "motion/KfmFile.h"
#include "motion/PoseFile.h"
#include "platform/CompressorDialog.h"
#include "platform/Paths.h"
#include "support/DrivenProgram.h"

#include <functional>

namespace {

const char* const SavePseOffer = "Pose seems edited. Save Pse?";
const char* const SaveKfmOffer = "Motion seems edited. Save Kfm?";
// Pose Control's row of the joint edited, and the value typed there.
constexpr int EditedRow = 1;
constexpr float EditedDegrees = -30.0f;

bool holdsEdit(const std::string& bytes) {
    for (const PoseEntry& entry : readPose(bytes, InteractivePoseReading).entries)
        if (entry.degrees == EditedDegrees)
            return true;
    return false;
}

} // namespace

class EditedPoseOfferedOrKeptTest : public QObject {
    Q_OBJECT
private slots:
    void everyCommandOffersOrKeepsTheEditedPose();
    void aKeyframeMadeFromTheEditIsWhatSavePseNames();
};

// p0 to p3 at frames 0, 9, 18 and 27. The user clicks the third row, types -30 into a joint of
// Pose Control, runs the command and answers the offer; then File > Exit.
void EditedPoseOfferedOrKeptTest::everyCommandOffersOrKeepsTheEditedPose() {
    QTemporaryDir folder;
    const auto file = [&](const std::string& name) {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    };
    std::vector<std::string> poses;
    std::vector<KfmWriteKeyframe> keyframes;
    for (int k = 0; k < 4; ++k) {
        poses.push_back(file("p" + std::to_string(k) + ".pse"));
        keyframes.push_back({nativeToStored(poses.back()), 8, {}});
    }
    const std::string kfm = file("walk.kfm");
    const std::string added = file("n.pse");

    using Run = std::function<void(DrivenProgram&)>;
    struct Case {
        const char* name;
        Run prepare;   // before the click on the third row
        Run run;       // queues its own dialog answers after the offer's
        bool rebuilds; // or any other command that shows frames of its own
        std::vector<std::string> toldAfter = {};
    };
    const auto click = [](const char* caption) {
        return [caption](DrivenProgram& program) { program.click(caption); };
    };
    const Case cases[] = {
        {"8 and Enter in the interval field",
         {},
         [](DrivenProgram& program) {
             QLineEdit* edit = program.motion()->intervalEdit();
             edit->setFocus();
             edit->selectAll();
             QTest::keyClicks(edit, "8");
             QTest::keyClick(edit, Qt::Key_Return);
         },
         true},
        {"the interval's up arrow",
         {},
         [](DrivenProgram& program) {
             QTest::mouseClick(program.motion()->findChild<QAbstractButton*>("intervalUp"),
                               Qt::LeftButton);
         },
         true},
        {"Insert Pose",
         {},
         [&](DrivenProgram& program) {
             program.prompter.files.push_back(added);
             DrivenProgram::answerDialog("3");
             program.click("Insert Pose");
         },
         true},
        {"Add Pose",
         {},
         [&](DrivenProgram& program) {
             program.prompter.files.push_back(added);
             DrivenProgram::answerDialog("3");
             program.click("Add   Pose");
         },
         true},
        {"Delete Pose", {}, click("Delete Pose"), true},
        {"Paste of the second row",
         [](DrivenProgram& program) {
             program.clickRow(1);
             program.click("Copy");
         },
         click("Paste"), true},
        {"Change Speed",
         {},
         [](DrivenProgram& program) {
             DrivenProgram::answerDialog("500");
             program.click("Change Speed");
         },
         true},
        {"Spline", {}, click("Spline"), true},
        {"Linear", {}, click("Linear"), true},
        {"Delete All", {}, click("Delete All"), true},
        {"Check", {}, click("Check"), true, {"Check OK!"}},
        {"Export Motion as CSV",
         {},
         [&](DrivenProgram& program) {
             program.prompter.files.push_back(file("motion.csv"));
             program.trigger(Command::ExportMotionCsv);
         },
         false},
        {"Save Motion Movie",
         {},
         [&](DrivenProgram& program) {
             program.frame->view()->compressorChooser().answer = [](CompressorDialog&) {
                 return true;
             };
             program.prompter.files.push_back(file("motion.avi"));
             program.trigger(Command::SaveMotionMovie);
         },
         false},
    };
    for (const Case& c : cases) {
        for (const bool yes : {false, true}) {
            if (!c.rebuilds && !yes)
                continue;
            const QByteArray name = QByteArray(c.name) + (yes ? ", Yes" : ", No");
            // The joints' names come with the robot of a running program.
            DrivenProgram program;
            QVERIFY2(program.frame, name);
            for (int k = 0; k < 4; ++k)
                QVERIFY(writeFileWhole(poses[k], DrivenProgram::headPanPose(k)));
            QVERIFY(writeFileWhole(added, DrivenProgram::headPanPose(7)));
            QVERIFY(writeFileWhole(kfm, writeKfm(keyframes)));
            program.openKfm(kfm);
            if (c.prepare)
                c.prepare(program);
            program.clickRow(2);
            program.typeJointValue(EditedRow, "-30");
            QVERIFY2(PoseEdited == 1, name);
            program.prompter.clear();

            if (c.rebuilds) {
                program.prompter.answers = {yes};
                if (yes)
                    program.prompter.files = {poses[2]};
            }
            c.run(program);
            if (QTest::currentTestFailed())
                return;
            std::vector<std::string> told = c.toldAfter;
            if (c.rebuilds)
                told.insert(told.begin(), SavePseOffer);
            QVERIFY2(program.prompter.texts() == told, name);
            if (c.rebuilds && yes)
                QVERIFY2(program.prompter.fileDialogs.front().initialName == "p2.pse", name);
            // The edit is saved or let go, or it is still shown and marked.
            QVERIFY2(PoseEdited == (c.rebuilds ? 0 : 1), name);

            // Exit: Yes to the pose, No to the motion the command changed.
            std::vector<std::string> asked;
            if (!c.rebuilds)
                asked.push_back(SavePseOffer);
            if (MotionEdited)
                asked.push_back(SaveKfmOffer);
            program.prompter.clear();
            program.prompter.answers = {!c.rebuilds, false};
            program.prompter.files = {poses[2]};
            program.trigger(Command::Exit);
            QVERIFY2(!program.frame->isVisible(), name);
            QVERIFY2(program.prompter.texts() == asked, name);
            if (!c.rebuilds)
                QVERIFY2(program.prompter.fileDialogs.front().initialName == "p2.pse", name);
            for (int k = 0; k < 4; ++k) {
                const std::string bytes = DrivenProgram::contents(poses[k]);
                if (k == 2 && (yes || !c.rebuilds))
                    QVERIFY2(holdsEdit(bytes), name);
                else
                    QVERIFY2(bytes == DrivenProgram::headPanPose(k),
                             name + " p" + QByteArray::number(k));
            }
        }
    }
}

// The slider stepped between the second and the third keyframe, the pose edited there and made
// a keyframe: it is that keyframe's pose from then on, and Save Pse offers its file's name,
// not the name of the keyframe clicked before.
void EditedPoseOfferedOrKeptTest::aKeyframeMadeFromTheEditIsWhatSavePseNames() {
    DrivenProgram program;
    QVERIFY(program.frame);
    std::vector<KfmWriteKeyframe> keyframes;
    std::vector<std::string> poses;
    for (int k = 0; k < 4; ++k) {
        poses.push_back(program.file("walk_0" + std::to_string(k) + ".pse"));
        QVERIFY(writeFileWhole(poses.back(), DrivenProgram::headPanPose(k)));
        keyframes.push_back({nativeToStored(poses.back()), 8, {}});
    }
    const std::string kfm = program.file("walk.kfm");
    QVERIFY(writeFileWhole(kfm, writeKfm(keyframes)));
    program.openKfm(kfm);
    program.clickRow(1);
    for (int step = 0; step < 3; ++step)
        program.click("+");
    program.typeJointValue(EditedRow, "-30");
    program.click("Make Keyframe");
    const std::string made = program.file("walk_04.pse");
    QVERIFY(holdsEdit(DrivenProgram::contents(made)));
    QCOMPARE(PoseEdited, 0);

    program.typeJointValue(EditedRow, "-40");
    program.prompter.clear();
    program.prompter.answers = {true, false};
    program.prompter.files = {made};
    program.trigger(Command::Exit);
    QVERIFY(!program.frame->isVisible());
    QCOMPARE(program.prompter.texts(), (std::vector<std::string>{SavePseOffer, SaveKfmOffer}));
    QCOMPARE(program.prompter.fileDialogs.front().initialName, std::string("walk_04.pse"));
    for (int k = 0; k < 4; ++k)
        QVERIFY(DrivenProgram::contents(poses[k]) == DrivenProgram::headPanPose(k));
}

QTEST_MAIN(EditedPoseOfferedOrKeptTest)
#include "edited_pose_offered_or_kept_test.moc"
