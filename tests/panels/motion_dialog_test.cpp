/*
 * Drives rkMotionDialog through Qt Test as a user would: clicks on its buttons and table rows,
 * typing in the interval edit, slider moves and the play timers, with settings, message boxes and
 * file choices answered by in-memory fakes and pose files written to a temporary folder. Each test
 * starts from a freshly shown dialog, with the global PoseEdited, MotionEdited and BodyTimeline
 * reset, since builds and edits change them. Most tests open a motion the way a document does,
 * through OnDeleteAll, SetLastInterval and AppendPose followed by RebuildFrames. They then read
 * the table's name, interval and frame columns, the built joint and body frames, and the dialog's
 * counters and labels.
 */
#include "TwentyJoints.h"

#include "motion/EditedFlags.h"
#include "motion/PoseFile.h"
#include "panels/CProgressDialog.h"
#include "panels/rkKeyframeBar.h"
#include "panels/rkMotionDialog.h"
#include "support/MemoryPoses.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fstream>

namespace {

// The one joint written into every pose; the tests read its built frames through
// joints->joints[0].
const std::string Roll = "/r1/c1-Joint2:11";

} // namespace

// Qt Test runs each private slot as a test, calling init before and cleanup after each.
class MotionDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void appendedKeyframesShowIntervalsAndFrames();
    void buildsReadTheHandedInPoseSource();
    void appendPutsTheMotionRootInFrontWhenTicked();
    void addPoseAsksTheIntervalFromTheSecondOn();
    void addPoseRefusedPastTheFrameLimit();
    void deleteKeyframeOneHandsItsIntervalBack();
    void insertBeforeKeyframeOne();
    void pasteTwoCopiedKeyframesBeforeKeyframeOne();
    void intervalEditWithEnter();
    void intervalEnterShowsTheNumberTaken();
    void rowClickShowsItsFrameAndInterval();
    void listColumnsShowFourDigitNumbersWhole();
    void sliderShowsTheFrameAndSelectsItsKeyframe();
    void steppingStopsAtTheEnds();
    void fastForwardWithoutLoopStopsAtTheEnd();
    void fastForwardWithLoopSkipsTheLastFrame();
    void rewindWithoutLoopStopsAtZero();
    void editedPoseQuestionBeforeAStep();
    void deleteAllKeepsTheCopyBuffer();
    void settingsOfTheBoxes();
    void intervalArrowsSitAgainstTheEdit();
    void buildCommandsFollowTheBuilds();
    void splineBuildsUnderItsProgressWindow();
    void splineStopsOnAMissingPose();
    void aMissingPoseLeavesTheListEditable();
    void changeSpeedScalesTheIntervals();
    void makeKeyframeSplitsTheIntervalAtTheSlider();
    void makeKeyframeRefusals();
    void checkRebuildsLinearlyAndPasses();

private:
    std::string writePoseFile(const std::string& name, float roll, double bodyRoll = 0);
    void openMotion(const std::vector<std::pair<std::string, int>>& poses);
    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    QStringList column(int c) const;
    // Keyframes at frames 0, 10 and 20 with the joint at 0, 10, 0.
    void openPeak();
    // Opens a, b and c with intervals 10 and 20, clicks a and types over its interval, then
    // Enter.
    void typeFirstInterval(const char* typed);

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<TwentyJoints> joints;
    std::unique_ptr<MemorySettings> settings;
    std::unique_ptr<RecordingPrompter> prompter;
    std::unique_ptr<rkMotionDialog> dialog;
};

void MotionDialogTest::init() {
    folder = std::make_unique<QTemporaryDir>();
    joints = std::make_unique<TwentyJoints>();
    settings = std::make_unique<MemorySettings>();
    // Root prefixing starts off, so appended paths are kept as given.
    settings->setInt("4000MOTION_ROOT", "UseMOTION_ROOT", 0);
    prompter = std::make_unique<RecordingPrompter>();
    // These globals outlive a dialog, so each test resets them before it starts.
    PoseEdited = 0;
    MotionEdited = 0;
    BodyTimeline.fill({});
    dialog = std::make_unique<rkMotionDialog>(nullptr, *settings, *prompter);
    dialog->show();
    // Mouse clicks on the table and the buttons need a mapped window, so the test waits for
    // exposure.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
}

void MotionDialogTest::cleanup() {
    // The dialog is destroyed first, then the joints, then the folder holding the pose files.
    dialog.reset();
    joints.reset();
    folder.reset();
}

std::string MotionDialogTest::writePoseFile(const std::string& name, float roll, double bodyRoll) {
    std::string path = folder->filePath(QString::fromStdString(name)).toStdString();
    // Every pose file holds a body roll and one joint, Roll, at the value given; the path returned
    // is the file's full path in the temporary folder.
    std::ofstream(path, std::ios::binary) << writePose({bodyRoll, 0, 0, 0, 0, 0}, {{Roll, roll}});
    return path;
}

// As the document opens a keyframe motion: clear, then interval and path per keyframe.
void MotionDialogTest::openMotion(const std::vector<std::pair<std::string, int>>& poses) {
    // Starts from an empty list, as a document open does.
    dialog->OnDeleteAll();
    for (std::size_t k = 0; k < poses.size(); ++k) {
        if (k > 0)
            dialog->SetLastInterval(poses[k - 1].second);
        // Keyframe k gets Roll at 10 × k: 0, 10, 20.
        dialog->AppendPose(writePoseFile(poses[k].first, 10.0f * k));
    }
    // The tests read built frames, so the linear build is run once all keyframes are in.
    dialog->RebuildFrames();
}

void MotionDialogTest::clickRow(int row, Qt::KeyboardModifiers modifiers) {
    QTableWidget* list = dialog->keyframeList();
    QRect cell = list->visualItemRect(list->item(row, 0));
    // The click lands in the centre of the row's first cell in the viewport, so it goes through
    // the table's own selection handling.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
}

// Column 0 holds names, 1 intervals and 2 frames, as the tests use them.
QStringList MotionDialogTest::column(int c) const {
    QStringList texts;
    QTableWidget* list = dialog->keyframeList();
    for (int row = 0; row < list->rowCount(); ++row)
        texts << list->item(row, c)->text();
    return texts;
}

void MotionDialogTest::intervalArrowsSitAgainstTheEdit() {
    QWidget* edit = dialog->intervalEdit();
    QWidget* up = dialog->findChild<QAbstractButton*>("intervalUp");
    QWidget* down = dialog->findChild<QAbstractButton*>("intervalDown");
    QVERIFY(up && down);
    // Maps each widget's origin into dialog coordinates so rectangles from different parents
    // compare; QRect's right() and bottom() are the last pixel inside, hence the + 1 for edges
    // that touch.
    auto at = [&](QWidget* w) { return QRect(w->mapTo(dialog.get(), QPoint(0, 0)), w->size()); };
    // Right-aligned to the edit: the arrows touch its right side and span its height.
    QCOMPARE(at(up).left(), at(edit).right() + 1);
    QCOMPARE(at(down).left(), at(up).left());
    QCOMPARE(at(up).top(), at(edit).top());
    QCOMPARE(at(down).top(), at(up).bottom() + 1);
    QCOMPARE(at(down).bottom(), at(edit).bottom());
}

void MotionDialogTest::openPeak() {
    dialog->OnDeleteAll();
    const float values[] = {0, 10, 0};
    for (int k = 0; k < 3; ++k) {
        // Intervals of 9 put the keyframes at frames 0, 10 and 20; the walk_0N names give Make
        // Keyframe a numbering to continue.
        if (k > 0)
            dialog->SetLastInterval(9);
        dialog->AppendPose(writePoseFile("walk_0" + std::to_string(k) + ".pse", values[k]));
    }
    dialog->RebuildFrames();
}

void MotionDialogTest::buildCommandsFollowTheBuilds() {
    auto enabled = [&](const char* caption) { return dialog->button(caption)->isEnabled(); };
    // Check and Spline are enabled even with no motion; Change Speed and Make Keyframe wait for a
    // build.
    QVERIFY(enabled("Check"));
    QVERIFY(enabled("Spline"));
    QVERIFY(!enabled("Change Speed"));
    QVERIFY(!enabled("Make Keyframe"));
    openMotion({{"a.pse", 10}, {"b.pse", 20}, {"c.pse", 0}});
    QVERIFY(enabled("Change Speed"));
    QVERIFY(enabled("Make Keyframe"));
    dialog->OnDeleteAll();
    QVERIFY(!enabled("Change Speed"));
    QVERIFY(!enabled("Make Keyframe"));
    // The spline build opens the speed change only.
    openMotion({{"a.pse", 10}, {"b.pse", 0}});
    // Reopened by hand without RebuildFrames, so only the spline build below has run.
    dialog->OnDeleteAll();
    dialog->AppendPose(writePoseFile("a.pse", 0));
    dialog->SetLastInterval(3);
    dialog->AppendPose(writePoseFile("b.pse", 1));
    dialog->OnSpline();
    QVERIFY(enabled("Change Speed"));
    QVERIFY(!enabled("Make Keyframe"));
    // The method label keeps two trailing spaces.
    QCOMPARE(dialog->methodLabel()->text(), QString("Spline  "));
    // One keyframe leaves nothing to scale, and Change Speed is disabled again.
    openMotion({{"a.pse", 0}});
    QVERIFY(!enabled("Change Speed"));
}

namespace {

// Notes the progress window on screen while the build reads a pose.
class WatchedPoses : public FilePoseSource {
public:
    // The build calls this for each pose, so what it records is the progress window as it stands
    // while the build runs.
    PoseBytes read(const std::string& path) override {
        // Any visible CProgressDialog among the top-level widgets counts; the last one seen during
        // a read is kept.
        for (QWidget* each : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<CProgressDialog*>(each);
                progress && progress->isVisible())
                seen = {progress->windowTitle(), progress->statusLabel()->text(),
                        progress->progressBar()->minimum(), progress->progressBar()->maximum()};
        return FilePoseSource::read(path);
    }
    // lower and upper stay -1 if no progress window was visible during any read.
    struct Seen {
        QString title, status;
        int lower = -1, upper = -1;
    } seen;
};

bool progressWindowLeft() {
    for (QWidget* each : QApplication::topLevelWidgets())
        if (qobject_cast<CProgressDialog*>(each) && each->isVisible())
            return true;
    return false;
}

} // namespace

void MotionDialogTest::splineBuildsUnderItsProgressWindow() {
    WatchedPoses poses;
    dialog->setPoseSource(poses);
    openPeak();
    // The linear build gives 5 at frame 5, halfway from 0 to 10; the spline's 6.875 differs,
    // showing the spline build replaced it.
    QCOMPARE(joints->joints[0]->frameValue(5), 5.0f);
    dialog->OnSpline();
    QCOMPARE(joints->joints[0]->frameValue(5), 6.875f);
    QCOMPARE(joints->joints[0]->frameValue(20), 0.0f);
    QCOMPARE(poses.seen.title, QString("Spline Interpolation..."));
    QCOMPARE(poses.seen.status, QString("Progress"));
    // The bar runs from frame 0 to the last frame index, 20.
    QCOMPARE(poses.seen.lower, 0);
    QCOMPARE(poses.seen.upper, 20);
    // Once the build ends, the progress window is gone, the dialog is enabled again and the slider
    // is back at frame 0.
    QVERIFY(!progressWindowLeft());
    QVERIFY(dialog->isEnabled());
    QCOMPARE(dialog->methodLabel()->text(), QString("Spline  "));
    QCOMPARE(dialog->GetLastFrameIndex(), 20);
    QCOMPARE(dialog->frameSlider()->value(), 0);
    QVERIFY(prompter->entries.empty());
}

void MotionDialogTest::splineStopsOnAMissingPose() {
    openPeak();
    // Keyframe 2's file is deleted from disk, so the spline build cannot read it.
    const std::string missing = dialog->GetPosePath(2);
    std::remove(missing.c_str());
    dialog->OnSpline();
    QCOMPARE(prompter->texts(), (std::vector<std::string>{"Can't find file: " + missing}));
    QVERIFY(!progressWindowLeft());
    QVERIFY(dialog->isEnabled());
    // The stopped spline build leaves the method label at the earlier linear one.
    QCOMPARE(dialog->methodLabel()->text(), QString("Linear  "));
}

// Opened as the document opens a keyframe file whose third pose, named without an extension,
// is not there: keyframes a, b, pose and c at frames 0, 11, 22 and 33.
void MotionDialogTest::aMissingPoseLeavesTheListEditable() {
    // A path with no extension, never written, for the third keyframe.
    const std::string missing = folder->filePath("pose").toStdString();
    const std::string paths[] = {writePoseFile("a.pse", 0), writePoseFile("b.pse", 10), missing,
                                 writePoseFile("c.pse", 30)};
    dialog->OnDeleteAll();
    for (int k = 0; k < 4; ++k) {
        if (k > 0)
            dialog->SetLastInterval(10);
        dialog->AppendPose(paths[k]);
    }
    // Records every frame the dialog shows, as the signal's first argument.
    QSignalSpy shown(dialog.get(), &rkMotionDialog::frameShown);
    // The build stops at the missing pose with one message, but the table still lists all four
    // keyframes.
    dialog->RebuildFrames();
    QCOMPARE(prompter->texts(), (std::vector<std::string>{"Can't find file: " + missing}));
    QCOMPARE(column(0), (QStringList{"a", "b", "pose", "c"}));
    QCOMPARE(column(2), (QStringList{"0", "11", "22", "33"}));

    // The frames of a to b were built: the slider, the bar and the play buttons follow them.
    QCOMPARE(dialog->GetLastFrameIndex(), 11);
    // The slider, bar and play buttons follow the last frame built, 11, not the last keyframe's
    // 33.
    QCOMPARE(dialog->frameSlider()->maximum(), 11);
    QCOMPARE(dialog->keyframeBar()->GetUpper(), 11);
    for (const char* caption : {"PLAY", "STOP", "+", "Delete All"})
        QVERIFY2(dialog->button(caption)->isEnabled(), caption);
    // The value shown is keyframe a's 0, and frame 11 holds b's 10.
    QCOMPARE(TwentyJoints::value(0), 0.0f);
    QCOMPARE(joints->joints[0]->frameValue(11), 10.0f);

    // Every keyframe can be selected; one past the frames built shows the last frame built.
    for (int row = 0; row < 4; ++row) {
        clickRow(row);
        // Three selected items: the three cells of one row.
        QCOMPARE(dialog->keyframeList()->selectedItems().size(), 3);
        QVERIFY(dialog->keyframeList()->item(row, 0)->isSelected());
        // Rows 2 and 3 lie at frames 22 and 33, past the build, so both show frame 11.
        QCOMPARE(shown.last().at(0).toInt(), std::min(row * 11, 11));
    }
    clickRow(2);
    QVERIFY(dialog->button("Delete Pose")->isEnabled());
    prompter->clear();
    // Deleting row 2 gives b the deleted interval, 10, so c moves to frame 22 and the rebuild now
    // reaches it, with 30, without a message.
    QTest::mouseClick(dialog->button("Delete Pose"), Qt::LeftButton);
    QVERIFY(prompter->texts().empty());
    QCOMPARE(column(0), (QStringList{"a", "b", "c"}));
    QCOMPARE(dialog->GetLastFrameIndex(), 22);
    QCOMPARE(joints->joints[0]->frameValue(22), 30.0f);

    QTest::mouseClick(dialog->button("Delete All"), Qt::LeftButton);
    QCOMPARE(dialog->keyframeList()->rowCount(), 0);
    QCOMPARE(dialog->GetKeyframeCount(), 0);
}

void MotionDialogTest::changeSpeedScalesTheIntervals() {
    openMotion({{"a.pse", 10}, {"b.pse", 21}, {"c.pse", 0}});
    std::vector<std::pair<std::string, int>> asked;
    // The asker returns this answer on each call; nullopt is a cancelled question.
    std::optional<int> answer = 500;
    dialog->setNumberAsker([&](const std::string& label, int value) {
        asked.emplace_back(label, value);
        return answer;
    });
    dialog->OnChangeSpeed();
    // The scale factor is asked with 1000, meaning unchanged, as its default.
    QCOMPARE(asked, (std::vector<std::pair<std::string, int>>{{"Scale Factor", 1000}}));
    // 500 thousandths: 10 × 0.5 = 5 and 21 × 0.5 = 10.5, truncated to 10, so the frames become 0,
    // 6 and 17.
    QCOMPARE(column(1), (QStringList{"5", "10", ""}));
    QCOMPARE(column(2), (QStringList{"0", "6", "17"}));
    QCOMPARE(dialog->GetLastFrameIndex(), 17);
    QCOMPARE(MotionEdited, 1);

    // Cancelling gives no message; -2 is refused as negative; 1000000 would turn 5 and 10 into
    // 5000 and 10000 and is refused as too big.
    answer = std::nullopt;
    dialog->OnChangeSpeed();
    answer = -2;
    dialog->OnChangeSpeed();
    answer = 1000000;
    dialog->OnChangeSpeed();
    QCOMPARE(prompter->entries,
             (std::vector<RecordingPrompter::Entry>{
                 {RecordingPrompter::Entry::Message, "Negative numbers are not supported",
                  MessageIcon::Warning},
                 {RecordingPrompter::Entry::Message, "It seems too big scale factor!, Sorry.",
                  MessageIcon::Information}}));
    // None of the three answers changed the intervals.
    QCOMPARE(column(1), (QStringList{"5", "10", ""}));
}

void MotionDialogTest::makeKeyframeSplitsTheIntervalAtTheSlider() {
    dialog->OnDeleteAll();
    dialog->AppendPose(writePoseFile("walk_00.pse", 0));
    dialog->SetLastInterval(10);
    dialog->AppendPose(writePoseFile("walk_01.pse", 11));
    dialog->RebuildFrames();
    // Roll goes from 0 to 11 over 11 frames, one a frame, so frame 6 shows 6.
    dialog->frameSlider()->setValue(6);
    QCOMPARE(joints->value(0), 6.0f);
    std::vector<std::string> saved;
    // Captures the path the dialog saves the new pose to; returning 1 lets Make Keyframe go on,
    // while the 0 in makeKeyframeRefusals stops it.
    dialog->setPoseSaver([&](const std::string& path) {
        saved.push_back(path);
        return 1;
    });
    dialog->OnMakeKeyframe();
    // walk_00 and walk_01 are taken, so the new pose is walk_02 beside them.
    const std::string expected = folder->filePath("walk_02.pse").toStdString();
    QCOMPARE(saved, (std::vector<std::string>{expected}));
    QCOMPARE(column(0), (QStringList{"walk_00", "walk_02", "walk_01"}));
    // The slider's frame 6 splits the interval of 10 into 5 and 4, keeping walk_01 at frame 11.
    QCOMPARE(column(1), (QStringList{"5", "4", ""}));
    QCOMPARE(column(2), (QStringList{"0", "6", "11"}));
    QCOMPARE(dialog->GetPosePath(1), expected);
    // Broken: the keyframes changed but the frames were not rebuilt.
    QCOMPARE(dialog->methodLabel()->text(), QString("Broken"));
    QCOMPARE(MotionEdited, 1);
    // No build ran: the frames are the old linear ones.
    QCOMPARE(joints->joints[0]->frameValue(3), 3.0f);
    QCOMPARE(dialog->GetLastFrameIndex(), 11);
}

void MotionDialogTest::makeKeyframeRefusals() {
    openPeak();
    dialog->setPoseSaver([](const std::string&) { return 0; });
    // Frames 10 and 0 are keyframes' frames; frame 4 is free, so only the saver's 0 stops it.
    dialog->frameSlider()->setValue(10);
    dialog->OnMakeKeyframe();
    dialog->frameSlider()->setValue(0);
    dialog->OnMakeKeyframe();
    dialog->frameSlider()->setValue(4);
    dialog->OnMakeKeyframe();
    QCOMPARE(prompter->texts(),
             (std::vector<std::string>{"The selcted frame is already Keyframe! Aborted.",
                                       "The selcted frame is already Keyframe! Aborted.",
                                       "Can't make pse file. Aborted."}));
    // Nothing was added by any of the three attempts.
    QCOMPARE(dialog->GetKeyframeCount(), 3);
    QCOMPARE(dialog->methodLabel()->text(), QString("Linear  "));
}

void MotionDialogTest::checkRebuildsLinearlyAndPasses() {
    openPeak();
    // After a spline build, Check rebuilds linearly: the label returns to Linear and frame 5 holds
    // 5 again.
    dialog->OnSpline();
    dialog->OnCheck();
    QCOMPARE(prompter->entries,
             (std::vector<RecordingPrompter::Entry>{
                 {RecordingPrompter::Entry::Message, "Check OK!", MessageIcon::Information}}));
    QCOMPARE(dialog->methodLabel()->text(), QString("Linear  "));
    QCOMPARE(joints->joints[0]->frameValue(5), 5.0f);
    // The ear pass leaves the frame before the last one current.
    QCOMPARE(CurrentFrame, 19);
}

void MotionDialogTest::appendedKeyframesShowIntervalsAndFrames() {
    openMotion({{"a.pse", 10}, {"b.pse", 20}, {"c.pse", 0}});
    QCOMPARE(column(0), (QStringList{"a", "b", "c"}));
    QCOMPARE(column(1), (QStringList{"10", "20", ""}));
    QCOMPARE(column(2), (QStringList{"0", "11", "32"}));
    // The last frame index, the slider maximum and the bar's upper end all follow keyframe c at
    // frame 32.
    QCOMPARE(dialog->GetLastFrameIndex(), 32);
    QCOMPARE(dialog->frameSlider()->maximum(), 32);
    QCOMPARE(dialog->keyframeBar()->GetUpper(), 32);
    // Three keyframes give three segments.
    QCOMPARE(dialog->keyframeBar()->GetSegmentCount(), 3);
    QCOMPARE(dialog->methodLabel()->text(), QString("Linear  "));
    // Opening appends keyframes without marking the motion edited.
    QCOMPARE(MotionEdited, 0);
    // The build interpolated the joint: 0 at keyframe 0, 10 at keyframe 1 (frame 11).
    QCOMPARE(joints->joints[0]->frameValue(11), 10.0f);
}

void MotionDialogTest::buildsReadTheHandedInPoseSource() {
    // Pose data keyed by bare names; the build reads it through setPoseSource instead of the file
    // system.
    MemoryPoses poses;
    poses.files["a.pse"] = writePose({0, 0, 0, 0, 0, 0}, {{Roll, 0}});
    poses.files["b.pse"] = writePose({10, 0, 0, 0, 0, 0}, {{Roll, 30}});
    dialog->setPoseSource(poses);
    dialog->OnDeleteAll();
    dialog->AppendPose("a.pse");
    dialog->SetLastInterval(3);
    dialog->AppendPose("b.pse");
    dialog->RebuildFrames();
    QVERIFY(prompter->entries.empty());
    QCOMPARE(dialog->GetLastFrameIndex(), 4);
    // Steps of 7.5 degrees and of 2.5 body degrees truncated: roll 0, 2, 5, 7, 10.
    QCOMPARE(joints->joints[0]->frameValue(2), 15.0f);
    QCOMPARE(BodyTimeline[3].roll, 7);
    // reads counts the reads that went through the handed-in source.
    QVERIFY(poses.reads > 0);
}

void MotionDialogTest::appendPutsTheMotionRootInFrontWhenTicked() {
    // With the box ticked, the motion root, still the default text since none was set, is put in
    // front of the appended path.
    dialog->useMotionRootBox()->setChecked(true);
    dialog->AppendPose("\\Pse\\walk_01.pse");
    QCOMPARE(dialog->GetPosePath(0), std::string("Please Set Your Motion Root\\Pse\\walk_01.pse"));
    // The name column still drops the folders, backslashes included.
    QCOMPARE(column(0), (QStringList{"walk_01"}));
    dialog->useMotionRootBox()->setChecked(false);
    dialog->AppendPose("x.pse");
    QCOMPARE(dialog->GetPosePath(1), std::string("x.pse"));
}

void MotionDialogTest::addPoseAsksTheIntervalFromTheSecondOn() {
    int asked = 0;
    // The asker gets the default interval and the remember flag, and returns the chosen interval
    // and flag, or nothing on cancel.
    dialog->setIntervalAsker([&](int value, bool remember) {
        ++asked;
        // QCOMPARE returns from its function on failure, so it needs one returning void; the
        // lambda called at once gives it that, while the asker still returns its answer.
        [&] {
            QCOMPARE(value, 10);
            QCOMPARE(remember, false);
        }();
        return std::optional<std::pair<int, bool>>(std::pair(3, false));
    });
    // The prompter hands these paths to the file dialogs in turn.
    prompter->files = {writePoseFile("first.pse", 0, 0), writePoseFile("second.pse", 20, 10)};
    QTest::mouseClick(dialog->button("Add   Pose"), Qt::LeftButton);
    // The first pose needs no interval, so none is asked.
    QCOMPARE(asked, 0);
    QCOMPARE(dialog->GetKeyframeCount(), 1);
    QCOMPARE(MotionEdited, 1);
    QTest::mouseClick(dialog->button("Add   Pose"), Qt::LeftButton);
    QCOMPARE(asked, 1);
    // The asker's interval 3 sits on the first keyframe, putting the second at frame 4.
    QCOMPARE(column(1), (QStringList{"3", ""}));
    QCOMPARE(column(2), (QStringList{"0", "4"}));
    QCOMPARE(dialog->GetLastFrameIndex(), 4);
    // Roll 0 to 10 over interval 3: 0, 2, 5, 7, 10.
    QCOMPARE(BodyTimeline[1].roll, 2);
    QCOMPARE(BodyTimeline[3].roll, 7);
    QCOMPARE(BodyTimeline[4].roll, 10);
    // The folder of the chosen file is remembered with a trailing slash.
    QCOMPARE(settings->getString("4000MotionDialog", "PseFilePath", "?"),
             folder->path().toStdString() + "/");
    // The remember answer false is stored as 0.
    QCOMPARE(settings->getInt("4000MotionDialog", "IntNumDefault", -1), 0);
    QVERIFY(dialog->button("Delete All")->isEnabled());
}

void MotionDialogTest::addPoseRefusedPastTheFrameLimit() {
    // Frames 0 and 11200: a new interval of n needs n + 1 more frames, 11249 being the last
    // allowed.
    openMotion({{"a.pse", 11199}, {"b.pse", 0}});
    QCOMPARE(dialog->GetLastFrameIndex(), 11200);
    int offered = 49;
    dialog->setIntervalAsker(
        [&](int, bool) { return std::optional<std::pair<int, bool>>(std::pair(offered, true)); });
    // One cancelled file choice is queued, for the attempt that gets past the frame check.
    prompter->files = {std::nullopt};
    QTest::mouseClick(dialog->button("Add   Pose"), Qt::LeftButton);
    // 49 would reach frame 11250 and is refused before any file dialog opens.
    QCOMPARE(prompter->texts(), std::vector<std::string>{"Sorry, You can't add more frame."});
    QCOMPARE(prompter->fileDialogs.size(), size_t(0));
    offered = 48;
    QTest::mouseClick(dialog->button("Add   Pose"), Qt::LeftButton);
    QCOMPARE(prompter->fileDialogs.size(), size_t(1)); // accepted; the file dialog was cancelled
    // The accepted 48 is set on b, keyframe 1, even though the file choice was cancelled.
    QCOMPARE(dialog->GetInterval(1), 48);
    // The remember answer true is stored as 1.
    QCOMPARE(settings->getInt("4000MotionDialog", "IntNumDefault", -1), 1);
}

void MotionDialogTest::deleteKeyframeOneHandsItsIntervalBack() {
    openMotion({{"a.pse", 10}, {"b.pse", 20}, {"c.pse", 0}});
    clickRow(1);
    QTest::mouseClick(dialog->button("Delete Pose"), Qt::LeftButton);
    QCOMPARE(column(0), (QStringList{"a", "c"}));
    // a takes b's 20, so c moves to frame 21.
    QCOMPARE(column(1), (QStringList{"20", ""}));
    QCOMPARE(column(2), (QStringList{"0", "21"}));
    QCOMPARE(MotionEdited, 1);

    // The first pose cannot be removed: the message comes and both keyframes stay.
    clickRow(0);
    QTest::mouseClick(dialog->button("Delete Pose"), Qt::LeftButton);
    QCOMPARE(prompter->texts(), std::vector<std::string>{"You can't remove first pose"});
    QCOMPARE(dialog->GetKeyframeCount(), 2);
}

void MotionDialogTest::insertBeforeKeyframeOne() {
    openMotion({{"a.pse", 10}, {"b.pse", 20}, {"c.pse", 0}});
    dialog->setIntervalAsker(
        [](int, bool) { return std::optional<std::pair<int, bool>>(std::pair(5, false)); });
    prompter->files = {writePoseFile("n.pse", 3)};
    clickRow(1);
    QTest::mouseClick(dialog->button("Insert Pose"), Qt::LeftButton);
    QCOMPARE(column(0), (QStringList{"a", "n", "b", "c"}));
    QCOMPARE(column(1), (QStringList{"5", "10", "20", ""}));
    // n goes in before b with interval 5: frames 0, 6, 6 + 10 + 1 = 17 and 17 + 20 + 1 = 38.
    QCOMPARE(column(2), (QStringList{"0", "6", "17", "38"}));
    QCOMPARE(
        prompter->fileDialogs[0].filter,
        std::string("Pose Files (*.pse)|*.pse|Data Files (*.dat)|*.dat|All Files (*.*)|*.*||"));

    clickRow(0);
    // At row 0 the button is disabled and the click does nothing; calling the slot directly gives
    // the one refusal message.
    QTest::mouseClick(dialog->button("Insert Pose"), Qt::LeftButton); // disabled at row 0
    dialog->OnInsertPose();
    QCOMPARE(prompter->texts(), std::vector<std::string>{"You can't insert first pose."});
}

void MotionDialogTest::pasteTwoCopiedKeyframesBeforeKeyframeOne() {
    openMotion({{"a.pse", 3}, {"b.pse", 4}, {"c.pse", 0}});
    clickRow(0);
    // Shift-click extends the selection to rows 0 and 1, so a and b are copied with their
    // intervals 3 and 4.
    clickRow(1, Qt::ShiftModifier);
    QTest::mouseClick(dialog->button("Copy"), Qt::LeftButton);
    // Opening another motion keeps the copy buffer.
    openMotion({{"p.pse", 10}, {"q.pse", 20}, {"r.pse", 0}});
    clickRow(1);
    QVERIFY(dialog->button("Paste")->isEnabled());
    QTest::mouseClick(dialog->button("Paste"), Qt::LeftButton);
    QCOMPARE(column(0), (QStringList{"p", "a", "b", "q", "r"}));
    QCOMPARE(column(1), (QStringList{"10", "3", "4", "20", ""}));
    // a and b go in before q with their own intervals: 0, 11, 11 + 3 + 1 = 15, 15 + 4 + 1 = 20, 20
    // + 20 + 1 = 41.
    QCOMPARE(column(2), (QStringList{"0", "11", "15", "20", "41"}));
    QCOMPARE(MotionEdited, 1);
}

void MotionDialogTest::intervalEditWithEnter() {
    openMotion({{"a.pse", 10}, {"b.pse", 20}, {"c.pse", 0}});
    clickRow(0);
    QCOMPARE(dialog->intervalEdit()->text(), QString("10"));
    QLineEdit* edit = dialog->intervalEdit();
    edit->setFocus();
    edit->setText("7");
    // Return applies the edit: a's interval 7 moves b to frame 8 and c to 29.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(column(1), (QStringList{"7", "20", ""}));
    QCOMPARE(column(2), (QStringList{"0", "8", "29"}));
    // Return does not close the dialog.
    QVERIFY(dialog->isVisible());

    edit->setText("-3");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(prompter->texts(), std::vector<std::string>{"Negative numbers are not supported"});
    // After the refusal the edit shows the interval kept, 7.
    QCOMPARE(edit->text(), QString("7"));

    // The up-down adds its step to the number in the edit.
    QTest::mouseClick(dialog->findChild<QAbstractButton*>("intervalUp"), Qt::LeftButton);
    // The up arrow adds 1 to the edit's number, 7, and applies the result.
    QCOMPARE(dialog->GetInterval(0), 8);
    QCOMPARE(edit->text(), QString("8"));

    edit->setText("20000");
    QTest::keyClick(edit, Qt::Key_Return);
    // 20000 would push the last frame past the limit, so the interval stays 8.
    QCOMPARE(prompter->texts().back(), std::string("It seems too long motion, Sorry."));
    QCOMPARE(dialog->GetInterval(0), 8);

    clickRow(2); // the last keyframe: Enter changes nothing
    edit->setText("4");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(column(1), (QStringList{"8", "20", ""}));
}

void MotionDialogTest::typeFirstInterval(const char* typed) {
    openMotion({{"a.pse", 10}, {"b.pse", 20}, {"c.pse", 0}});
    clickRow(0);
    QLineEdit* edit = dialog->intervalEdit();
    edit->setFocus();
    // Selecting all first lets the typed text replace the interval shown.
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The edit's leading number is the interval; the row and the edit then show that number, not
// the text around it.
void MotionDialogTest::intervalEnterShowsTheNumberTaken() {
    struct Case {
        const char* typed;
        int taken;
    };
    // Leading zeros, a leading space and a plus sign are read past; text without digits gives 0.
    const Case cases[] = {{"12abc", 12}, {"007", 7}, {" 5", 5}, {"+8", 8}, {"abc", 0}};
    for (const Case& c : cases) {
        typeFirstInterval(c.typed);
        const QString taken = QString::number(c.taken);
        QCOMPARE(dialog->GetInterval(0), c.taken);
        QCOMPARE(column(1), (QStringList{taken, "20", ""}));
        // b sits at taken + 1 and c at taken + 1 + 20 + 1 = taken + 22.
        QCOMPARE(column(2),
                 (QStringList{"0", QString::number(c.taken + 1), QString::number(c.taken + 22)}));
        QCOMPARE(dialog->intervalEdit()->text(), taken);
    }
}

// Each cell's text against the room the list's style leaves for it inside the column.
void MotionDialogTest::listColumnsShowFourDigitNumbersWhole() {
    QTableWidget* list = dialog->keyframeList();
    // The style's focus-frame margin plus one pixel is allowed on each side of the text.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    struct Case {
        const char* typed;
        QStringList intervals, frames;
    };
    // Frames: 0, then the sums of interval + 1.
    const Case cases[] = {{"5061", {"5061", "20", ""}, {"0", "5062", "5083"}},
                          {"9999", {"9999", "20", ""}, {"0", "10000", "10021"}}};
    for (const Case& c : cases) {
        // 9999 makes frames of five digits, 10000 and 10021.
        typeFirstInterval(c.typed);
        QCOMPARE(column(1), c.intervals);
        QCOMPARE(column(2), c.frames);
        for (int col : {1, 2})
            for (int row = 0; row < list->rowCount(); ++row) {
                const QString text = list->item(row, col)->text();
                const int needed = list->fontMetrics().horizontalAdvance(text) + 2 * margin;
                // The cell's width on screen, from the table's current column widths.
                const int room = list->visualItemRect(list->item(row, col)).width();
                QVERIFY2(
                    needed <= room,
                    qPrintable(
                        QString("\"%1\" needs %2 pixels, has %3").arg(text).arg(needed).arg(room)));
            }
    }
}

void MotionDialogTest::rowClickShowsItsFrameAndInterval() {
    openMotion({{"a.pse", 10}, {"b.pse", 20}, {"c.pse", 0}});
    QSignalSpy shown(dialog.get(), &rkMotionDialog::frameShown);
    clickRow(1);
    // Row 1 is keyframe b, at frame 11.
    QCOMPARE(shown.last().at(0).toInt(), 11);
    QCOMPARE(dialog->frameSlider()->value(), 11);
    QCOMPARE(dialog->keyframeBar()->GetPos(), 11);
    QCOMPARE(dialog->frameCounter()->text(), QString("11"));
    // 176 is 16 for each of the 11 frames.
    QCOMPARE(dialog->msecCounter()->text(), QString("176"));
    QCOMPARE(dialog->keyframes().selected(), 1);
    QVERIFY(dialog->button("Insert Pose")->isEnabled());
    QVERIFY(dialog->button("Delete Pose")->isEnabled());
    // Nothing has been copied, so Paste stays disabled.
    QVERIFY(!dialog->button("Paste")->isEnabled());
}

void MotionDialogTest::sliderShowsTheFrameAndSelectsItsKeyframe() {
    openMotion({{"a.pse", 10}, {"b.pse", 20}, {"c.pse", 0}});
    clickRow(0);
    // Frame 15 lies between b at 11 and c at 32, so the selection moves from row 0 to b's row.
    dialog->frameSlider()->setValue(15);
    QCOMPARE(dialog->frameCounter()->text(), QString("15"));
    QCOMPARE(dialog->keyframeList()->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(dialog->keyframeList()->selectionModel()->selectedRows()[0].row(), 1);
    // Enter and the arrows act on the keyframe highlighted, whose interval the edit shows.
    QCOMPARE(dialog->keyframes().selected(), 1);
    QCOMPARE(dialog->intervalEdit()->text(), QString("20"));
}

void MotionDialogTest::steppingStopsAtTheEnds() {
    openMotion({{"a.pse", 2}, {"b.pse", 0}});
    // Frames run from 0 to 3; minus at frame 0 and plus at frame 3 leave the slider where it is.
    dialog->ShowKeyframeOfFrame(0);
    QTest::mouseClick(dialog->button("-"), Qt::LeftButton);
    QCOMPARE(dialog->frameSlider()->value(), 0);
    QTest::mouseClick(dialog->button("+"), Qt::LeftButton);
    QCOMPARE(dialog->frameSlider()->value(), 1);
    dialog->ShowKeyframeOfFrame(3);
    QTest::mouseClick(dialog->button("+"), Qt::LeftButton);
    QCOMPARE(dialog->frameSlider()->value(), 3);
    QTest::mouseClick(dialog->button("-"), Qt::LeftButton);
    QCOMPARE(dialog->frameSlider()->value(), 2);
}

void MotionDialogTest::fastForwardWithoutLoopStopsAtTheEnd() {
    openMotion({{"a.pse", 2}, {"b.pse", 0}}); // last frame index 3
    QSignalSpy shown(dialog.get(), &rkMotionDialog::frameShown);
    // Fast forward starts from frame 0 and runs on a timer; QTRY waits, processing events, until
    // it stops or 3 seconds pass.
    QTest::mouseClick(dialog->button("FF"), Qt::LeftButton);
    QVERIFY(dialog->fastForwardRunning());
    // PLAY is disabled while fast forward runs.
    QVERIFY(!dialog->button("PLAY")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->fastForwardRunning(), 3000);
    QList<int> frames;
    for (const QList<QVariant>& call : shown)
        frames << call.at(0).toInt();
    // Each frame after 0 is shown once, through the last frame, 3, and then it stops.
    QCOMPARE(frames, (QList<int>{1, 2, 3}));
    QVERIFY(dialog->button("PLAY")->isEnabled());
    QVERIFY(!dialog->button("PAUSE")->isEnabled());
}

void MotionDialogTest::fastForwardWithLoopSkipsTheLastFrame() {
    openMotion({{"a.pse", 2}, {"b.pse", 0}});
    // With loop on, fast forward wraps after frame 2 without showing frame 3.
    dialog->loopBox()->setChecked(true);
    QSignalSpy shown(dialog.get(), &rkMotionDialog::frameShown);
    QTest::mouseClick(dialog->button("FF"), Qt::LeftButton);
    // Six frames cover two full rounds; PAUSE then stops the timer.
    QTRY_VERIFY_WITH_TIMEOUT(shown.size() >= 6, 3000);
    QTest::mouseClick(dialog->button("PAUSE"), Qt::LeftButton);
    QVERIFY(!dialog->fastForwardRunning());
    QList<int> frames;
    for (int i = 0; i < 6; ++i)
        frames << shown.at(i).at(0).toInt();
    QCOMPARE(frames, (QList<int>{1, 2, 0, 1, 2, 0}));
}

void MotionDialogTest::rewindWithoutLoopStopsAtZero() {
    openMotion({{"a.pse", 2}, {"b.pse", 0}});
    // Rewind starts from the last frame, 3.
    dialog->ShowKeyframeOfFrame(3);
    QSignalSpy shown(dialog.get(), &rkMotionDialog::frameShown);
    QTest::mouseClick(dialog->button("RW"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->rewindRunning(), 3000);
    QList<int> frames;
    for (const QList<QVariant>& call : shown)
        frames << call.at(0).toInt();
    // Frames 2, 1 and 0 are shown, then rewind stops at 0.
    QCOMPARE(frames, (QList<int>{2, 1, 0}));
}

void MotionDialogTest::editedPoseQuestionBeforeAStep() {
    openMotion({{"a.pse", 2}, {"b.pse", 0}});
    // A pose marked as edited makes the step ask whether to save it; the answer No is queued.
    PoseEdited = 1;
    prompter->answers = {false};
    QTest::mouseClick(dialog->button("+"), Qt::LeftButton);
    QCOMPARE(prompter->texts(), std::vector<std::string>{"Pose seems edited. Save Pse?"});
    QCOMPARE(prompter->entries[0].icon, MessageIcon::Warning);
    // Declining clears the flag, and the step still moves to frame 1.
    QCOMPARE(PoseEdited, 0);
    QCOMPARE(dialog->frameSlider()->value(), 1);
}

void MotionDialogTest::deleteAllKeepsTheCopyBuffer() {
    openMotion({{"a.pse", 3}, {"b.pse", 0}});
    clickRow(1);
    QTest::mouseClick(dialog->button("Copy"), Qt::LeftButton);
    // Reset so that only Delete All's own effect is seen.
    MotionEdited = 0;
    QTest::mouseClick(dialog->button("Delete All"), Qt::LeftButton);
    QCOMPARE(dialog->keyframeList()->rowCount(), 0);
    QCOMPARE(dialog->GetLastFrameIndex(), 0);
    // The copy buffer still holds b after Delete All.
    QCOMPARE(dialog->keyframes().copyCount(), 1);
    QCOMPARE(MotionEdited, 0);
    // With no keyframes, Delete All and PLAY are disabled.
    QVERIFY(!dialog->button("Delete All")->isEnabled());
    QVERIFY(!dialog->button("PLAY")->isEnabled());
}

void MotionDialogTest::settingsOfTheBoxes() {
    QTest::mouseClick(dialog->loopBox(), Qt::LeftButton);
    // Each box writes its state under 4000MOTION_ROOT as soon as it is clicked.
    QCOMPARE(settings->getInt("4000MOTION_ROOT", "LOOP", -1), 1);
    QTest::mouseClick(dialog->useMotionRootBox(), Qt::LeftButton);
    QCOMPARE(settings->getInt("4000MOTION_ROOT", "UseMOTION_ROOT", -1), 1);
    // The folder dialog will answer with this path.
    prompter->folders = {std::string("/motions/root")};
    QTest::mouseClick(dialog->button("Set"), Qt::LeftButton);
    QCOMPARE(dialog->GetMotionRoot(), std::string("/motions/root"));
    QCOMPARE(settings->getString("4000MOTION_ROOT", "Folder", ""), std::string("/motions/root"));
    QCOMPARE(dialog->rootLabel()->text(), QString("/motions/root"));
    // The folder dialog opens at the default root text, as no root was set before.
    QCOMPARE(prompter->folderStarts[0], std::string("Please Set Your Motion Root"));
    // Escape does not close the dialog.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QVERIFY(dialog->isVisible());
}

// QTEST_MAIN creates the QApplication and runs the slots; the .moc include supplies the Q_OBJECT
// code for a class defined in this .cpp file.
QTEST_MAIN(MotionDialogTest)
#include "motion_dialog_test.moc"
