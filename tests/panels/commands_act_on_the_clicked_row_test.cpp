// A motion whose pose file is missing has frames only up to the keyframe before the missing
// one. A click on any row, with or without frames, keeps that row selected, also when the
// click saves an edited pose first, and Delete Pose, Insert Pose, Copy, Paste, the interval edit
// and its arrows act on it: the keyframe file saved after the command holds the keyframes the
// user chose.
#include "motion/EditedFlags.h"
#include "motion/KfmFile.h"
#include "motion/PoseFile.h"
#include "panels/rkInterpolateFrameDialog.h"
#include "panels/rkMotionDialog.h"
#include "platform/Paths.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/DrivenProgram.h"
#include "support/RecordingPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <functional>

namespace {

// The keyframes of a keyframe file as "m0 4 m1 5 m2": each pose's name, then the interval that
// follows it.
QString keyframesOf(const std::string& kfmText) {
    const KfmFile file = readKfm(kfmText);
    QStringList words;
    for (std::size_t k = 0; k < file.keyframes.size(); ++k) {
        if (k > 0)
            words << QString::number(file.keyframes[k].intervalBefore);
        words << QString::fromStdString(baseNameOf(storedToNative(file.keyframes[k].path)));
    }
    return words.join(' ');
}

struct Program : DrivenProgram {
    // In a new folder: m0 to m4 with intervals 10, 15, 12 and 14, at frames 0, 11, 27, 40 and
    // 55, in walk.kfm; n.pse beside the folder.
    void putMotion(const std::string& folder) const {
        std::filesystem::create_directory(folder);
        const int intervals[] = {10, 15, 12, 14, 0};
        std::vector<KfmWriteKeyframe> keyframes;
        for (int k = 0; k < 5; ++k) {
            const std::string path = folder + "/m" + std::to_string(k) + ".pse";
            writeFileWhole(path, headPanPose(k));
            keyframes.push_back({nativeToStored(path), intervals[k], {}});
        }
        writeFileWhole(file("n.pse"), headPanPose(7));
        writeFileWhole(folder + "/walk.kfm", writeKfm(keyframes));
    }
    QTableWidget* rows() const { return motion()->keyframeList(); }
    // A plain click leaves its row the one selected, whatever frame it shows; a click with
    // Shift adds the rows up to it.
    void pick(int row, Qt::KeyboardModifiers with = {}) const {
        clickRow(row, with);
        if (with == Qt::NoModifier)
            QCOMPARE(selectedRows(), QList<int>{row});
    }
    QList<int> selectedRows() const {
        QList<int> selected;
        for (int row = 0; row < rows()->rowCount(); ++row)
            if (rows()->item(row, 0)->isSelected())
                selected << row;
        return selected;
    }
};

} // namespace

class CommandsActOnTheClickedRowTest : public QObject {
    Q_OBJECT
private slots:
    void eachListCommandTakesTheRowClicked();
    void theFieldShowsTheKeyframeTheCommandsChange();
    void theRowCommandsFollowTheKeyframeSelected();
};

void CommandsActOnTheClickedRowTest::eachListCommandTakesTheRowClicked() {
    Program program;
    QVERIFY(program.frame);
    RecordingPrompter& prompter = program.prompter;

    // The interval dialog of Insert Pose, answered as the user types into it.
    const auto typeInterval = [](const char* typed) {
        QTimer::singleShot(0, [typed] {
            auto* dialog =
                qobject_cast<rkInterpolateFrameDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTest::keyClicks(dialog->valueEdit(), typed);
            QTest::keyClick(dialog->valueEdit(), Qt::Key_Return);
        });
    };

    // The folder of the motion each case opens.
    std::string folder;
    struct Case {
        const char* name;
        int missing;               // the keyframe whose pose file is not there
        bool poseEdited;           // Pose Control's pose was edited: the click offers to save it
        std::function<void()> run; // clicks and commands
        QString saved;             // the keyframe file saved afterwards
    };
    // m0 to m3 with intervals 4, 5 and 6, at frames 0, 5, 11 and 18. A keyframe deleted hands
    // its interval to the one before it (the last hands none); one inserted before keyframe s
    // takes the interval of s - 1 and gives s - 1 the typed one; one pasted before keyframe s
    // keeps its own.
    const Case cases[] = {
        {"Delete Pose on the missing pose in the middle", 2, false,
         [&] {
             program.pick(2);
             program.click("Delete Pose");
         },
         "m0 4 m1 6 m3"},
        {"Delete Pose on the missing last pose", 3, false,
         [&] {
             program.pick(3);
             program.click("Delete Pose");
         },
         "m0 4 m1 5 m2"},
        {"Delete Pose after the edited pose is saved over keyframe 0", 2, true,
         [&] {
             prompter.answers = {true};
             prompter.files = {folder + "/m0.pse"};
             program.pick(3);
             program.click("Delete Pose");
         },
         "m0 4 m1 5 m2"},
        {"Delete Pose of two rows after the edited pose is saved over keyframe 0", 2, false,
         [&] {
             program.pick(2);
             PoseEdited = 1;
             prompter.answers = {true};
             prompter.files = {folder + "/m0.pse"};
             program.pick(3, Qt::ShiftModifier);
             QCOMPARE(program.selectedRows(), (QList<int>{2, 3}));
             program.click("Delete Pose");
         },
         "m0 4 m1"},
        {"Insert Pose before the missing pose in the middle", 2, false,
         [&] {
             program.pick(2);
             prompter.files = {program.file("n.pse")};
             typeInterval("3");
             program.click("Insert Pose");
         },
         "m0 4 m1 3 n 5 m2 6 m3"},
        {"Insert Pose before the missing last pose", 3, false,
         [&] {
             program.pick(3);
             prompter.files = {program.file("n.pse")};
             typeInterval("3");
             program.click("Insert Pose");
         },
         "m0 4 m1 5 m2 3 n 6 m3"},
        {"Copy of the missing pose, pasted before a built one", 2, false,
         [&] {
             program.pick(2);
             program.click("Copy");
             program.pick(1);
             program.click("Paste");
         },
         "m0 4 m2 6 m1 5 m2 6 m3"},
        {"Copy of a built pose, pasted before the missing last one", 3, false,
         [&] {
             program.pick(1);
             program.click("Copy");
             program.pick(3);
             program.click("Paste");
         },
         "m0 4 m1 5 m2 6 m1 5 m3"},
        {"Interval of the missing pose in the middle", 2, false,
         [&] {
             program.pick(2);
             QLineEdit* edit = program.motion()->intervalEdit();
             QCOMPARE(edit->text(), QString("6"));
             edit->setFocus();
             edit->selectAll();
             QTest::keyClicks(edit, "2");
             QTest::keyClick(edit, Qt::Key_Return);
         },
         "m0 4 m1 5 m2 2 m3"},
        {"Interval arrows on the missing pose in the middle, then Delete Pose", 2, false,
         [&] {
             program.pick(2);
             for (int step = 0; step < 2; ++step)
                 QTest::mouseClick(program.motion()->findChild<QAbstractButton*>("intervalUp"),
                                   Qt::LeftButton);
             QCOMPARE(program.motion()->intervalEdit()->text(), QString("8"));
             QCOMPARE(program.selectedRows(), QList<int>{2});
             program.click("Delete Pose");
         },
         "m0 4 m1 8 m3"},
    };

    int round = 0;
    for (const Case& command : cases) {
        const QByteArray name(command.name);
        folder = program.file("motion" + std::to_string(round++));
        std::filesystem::create_directory(folder);
        std::vector<KfmWriteKeyframe> keyframes;
        for (int k = 0; k < 4; ++k) {
            const std::string path = folder + "/m" + std::to_string(k) + ".pse";
            if (k != command.missing)
                writeFileWhole(path, DrivenProgram::headPanPose(k));
            keyframes.push_back({nativeToStored(path), 4 + k, {}});
        }
        writeFileWhole(program.file("n.pse"), DrivenProgram::headPanPose(7));
        const std::string kfm = folder + "/walk.kfm";
        writeFileWhole(kfm, writeKfm(keyframes));
        const std::string missing = folder + "/m" + std::to_string(command.missing) + ".pse";

        PoseEdited = MotionEdited = 0;
        prompter.clear();
        program.openKfm(kfm);
        QVERIFY2(prompter.texts() == std::vector<std::string>{"Can't find file: " + missing}, name);
        QVERIFY2(program.rows()->rowCount() == 4, name);
        PoseEdited = command.poseEdited ? 1 : 0;

        command.run();
        if (QTest::currentTestFailed())
            return;

        // The pose found again, the motion saved with the panel's Save.
        writeFileWhole(missing, DrivenProgram::headPanPose(command.missing));
        const std::string saved = folder + "/saved.kfm";
        prompter.files = {saved};
        program.click("Save");
        std::string text;
        QVERIFY2(readFileWhole(saved, text), name);
        QCOMPARE(keyframesOf(text), command.saved);
    }
}

// After each command the row highlighted is the keyframe the interval field, its arrows and
// Enter act on, and the field shows that keyframe's interval: a click on the up arrow, or a
// number typed and Enter, then stores the number the user saw, in that keyframe.
void CommandsActOnTheClickedRowTest::theFieldShowsTheKeyframeTheCommandsChange() {
    Program program;
    QVERIFY(program.frame);
    RecordingPrompter& prompter = program.prompter;
    QLineEdit* field = program.motion()->intervalEdit();
    const auto type = [field](const char* typed) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
    };
    const auto up = [&program] {
        QTest::mouseClick(program.motion()->findChild<QAbstractButton*>("intervalUp"),
                          Qt::LeftButton);
    };
    const auto steps = [&program](int count) {
        for (int step = 0; step < count; ++step)
            program.click("+");
    };
    // The modal dialog a command opens, answered as the user types into its field.
    const auto answer = DrivenProgram::answerDialog;

    std::string folder;
    struct Case {
        const char* name;
        std::function<void()> run;  // clicks and commands
        int row;                    // the row highlighted afterwards
        const char* field;          // the interval field afterwards
        std::function<void()> then; // the next change the user makes there
        QString saved;              // the keyframe file saved afterwards
    };
    // m0 to m4 with intervals 10, 15, 12 and 14, at frames 0, 11, 27, 40 and 55.
    const Case cases[] = {
        {"Enter on the 4th row, then the up arrow",
         [&] {
             program.pick(3);
             type("8");
         },
         3, "8", up, "m0 10 m1 15 m2 12 m3 9 m4"},
        {"The up arrow on the 3rd row, Enter, then the up arrow",
         [&] {
             program.pick(2);
             up();
             type("20");
         },
         2, "20", up, "m0 10 m1 15 m2 21 m3 14 m4"},
        {"Delete Pose on the 3rd row, then 99 typed and Enter",
         [&] {
             program.pick(2);
             program.click("Delete Pose");
         },
         1, "12", [&] { type("99"); }, "m0 10 m1 99 m3 14 m4"},
        {"Insert Pose before the 3rd row, then the up arrow",
         [&] {
             program.pick(2);
             prompter.files = {program.file("n.pse")};
             answer("3");
             program.click("Insert Pose");
         },
         2, "15", up, "m0 10 m1 3 n 16 m2 12 m3 14 m4"},
        {"Paste before the 3rd row, then the up arrow",
         [&] {
             program.pick(3);
             program.click("Copy");
             program.pick(2);
             program.click("Paste");
         },
         2, "14", up, "m0 10 m1 15 m3 15 m2 12 m3 14 m4"},
        {"Make Keyframe splitting 15 into 5 and 9, then the up arrow",
         [&] {
             program.pick(1);
             steps(6);
             program.click("Make Keyframe");
         },
         2, "9", up, "m0 10 m1 5 00 10 m2 12 m3 14 m4"},
        {"Change Speed by half on the 4th row, then the up arrow",
         [&] {
             program.pick(3);
             answer("500");
             program.click("Change Speed");
         },
         3, "7", up, "m0 5 m1 7 m2 6 m3 8 m4"},
        {"Spline on the 4th row, then the up arrow",
         [&] {
             program.pick(3);
             program.click("Spline");
         },
         3, "14", up, "m0 10 m1 15 m2 12 m3 15 m4"},
        {"Linear on the 2nd row, then the up arrow",
         [&] {
             program.pick(1);
             program.click("Linear");
         },
         1, "15", up, "m0 10 m1 16 m2 12 m3 14 m4"},
        {"8 and Enter on the last row, which has no interval, then the up arrow",
         [&] {
             program.pick(4);
             type("8");
         },
         4, "", up, "m0 10 m1 15 m2 12 m3 14 m4"},
        {"Frames stepped from the 1st row into the 2nd's, then the up arrow",
         [&] {
             program.pick(0);
             steps(12);
         },
         1, "15", up, "m0 10 m1 16 m2 12 m3 14 m4"},
    };

    int round = 0;
    for (const Case& command : cases) {
        const QByteArray name(command.name);
        folder = program.file("field" + std::to_string(round++));
        program.putMotion(folder);
        PoseEdited = MotionEdited = 0;
        prompter.clear();
        program.openKfm(folder + "/walk.kfm");

        command.run();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(prompter.texts().empty(), name);
        QVERIFY2(program.selectedRows() == QList<int>{command.row}, name);
        QVERIFY2(field->text() == command.field, name + ": " + field->text().toUtf8());
        command.then();

        const std::string saved = folder + "/saved.kfm";
        prompter.files = {saved};
        program.click("Save");
        std::string text;
        QVERIFY2(readFileWhole(saved, text), name);
        QVERIFY2(keyframesOf(text) == command.saved, name + ": " + keyframesOf(text).toUtf8());
    }
}

// Insert Pose and Paste are offered on every keyframe but the first, whatever selected it: a
// click, the slider, "+" or "-".
void CommandsActOnTheClickedRowTest::theRowCommandsFollowTheKeyframeSelected() {
    Program program;
    QVERIFY(program.frame);
    const std::string folder = program.file("rows");
    program.putMotion(folder);
    program.openKfm(folder + "/walk.kfm");
    QAbstractButton* insert = program.motion()->button("Insert Pose");
    QAbstractButton* paste = program.motion()->button("Paste");
    program.pick(1);
    program.click("Copy");
    struct Step {
        const char* name;
        std::function<void()> run;
        int row;
    };
    const Step steps[] = {
        {"a click on the 3rd row", [&] { program.pick(2); }, 2},
        {"the slider sent home",
         [&] {
             QSlider* slider = program.motion()->frameSlider();
             slider->setFocus();
             QTest::keyClick(slider, Qt::Key_Home);
         },
         0},
        {"\"+\" into the 2nd keyframe's frames",
         [&] {
             for (int step = 0; step < 11; ++step)
                 program.click("+");
         },
         1},
        {"\"-\" back into the 1st's", [&] { program.click("-"); }, 0},
    };
    for (const Step& step : steps) {
        const QByteArray name(step.name);
        step.run();
        QVERIFY2(program.selectedRows() == QList<int>{step.row}, name);
        QVERIFY2(insert->isEnabled() == (step.row > 0), name);
        QVERIFY2(paste->isEnabled() == (step.row > 0), name);
    }
    QVERIFY(program.prompter.texts().empty());
}

QTEST_MAIN(CommandsActOnTheClickedRowTest)
#include "commands_act_on_the_clicked_row_test.moc"
