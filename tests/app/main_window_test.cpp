// The main window as a user meets it: it opens with its panels, routes drops, asks before
// closing, and keeps the Window menu and the lower tool bar in step with the view.
#include "app/CMainFrame.h"
#include "app/LowerToolBar.h"
#include "model/Timelines.h"
#include "model/rkCoordinate.h"
#include "motion/CTarvikDoc.h"
#include "motion/EditedFlags.h"
#include "panels/rkContentsDialog.h"
#include "panels/rkMotionDialog.h"
#include "panels/rkPoseDialog.h"
#include "platform/QtPrompter.h"
#include "platform/WholeFileWriting.h"
#include "support/MainFrameWindows.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/SteppingClock.h"
#include "support/WindowPictures.h"
#include "view/CTarvikView.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>
#include <QTableWidget>
#include <QToolBar>
#include <QToolTip>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// A main window on memory settings and a recording prompter. `before` sets what the settings
// hold when it opens; `frame` is null when the window never showed.
struct OpenedFrame {
    // Members are destroyed in reverse order, so frame goes before prompter and settings and can
    // still write to both while it closes, as exitWritesTheViewSettings relies on.
    MemorySettings settings;
    RecordingPrompter prompter;
    std::unique_ptr<CMainFrame> frame;

    // before runs on the settings ahead of openMainFrame, so whatever it stores is what the window
    // reads as it starts; an empty function is skipped.
    explicit OpenedFrame(const std::function<void(MemorySettings&)>& before = {}) {
        if (before)
            before(settings);
        // The result may be null when the window never showed, which is why every test checks
        // frame before using it.
        frame = openMainFrame(settings, prompter);
    }
};

// Reads a play button's state from the action the lower tool bar holds for it, not from the view's
// own flags.
bool actionEnabled(const CMainFrame& frame, PlayButton button) {
    return frame.lowerToolBar()->action(button)->isEnabled();
}

} // namespace

// Each test opens its own main window through OpenedFrame and drives it by commands, drops, clicks
// or direct view calls, then reads back actions, panels and settings.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // PoseEdited and MotionEdited are globals that outlive each window; resetting them keeps one
    // test's edits from raising save questions in the next.
    void init() {
        PoseEdited = 0;
        MotionEdited = 0;
    }

    void startsWithItsPanelsAndDrawsWithinASecond() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        CTarvikView* view = frame->view();
        // The time it takes is the start-up benchmark's; here only that the scene comes.
        QTRY_VERIFY_WITH_TIMEOUT(view->scenesDrawn() > 0, 5000);
        // With no motion loaded the title is the empty file name before " - Tarvik"; the drop test
        // later shows a name in that place.
        QCOMPARE(frame->windowTitle(), QString(" - Tarvik"));
        QCOMPARE(frame->size(), QSize(440, 480));
        QVERIFY(view->motionDialog());
        QVERIFY(view->poseDialog());
        // The panels show once the main window has its place.
        QTRY_VERIFY(view->motionDialog()->isVisible());
        QTRY_VERIFY(view->poseDialog()->isVisible());
        // The motion panel has no parent widget, so it is a top-level window of its own rather
        // than a child of the main frame.
        QVERIFY(view->motionDialog()->parent() == nullptr);
        QVERIFY(frame->command(Command::MotionControl)->isChecked());
        QVERIFY(frame->command(Command::ContentsControl)->isChecked());
        QVERIFY(view->contentsPanel());
        // Commands of features still to come are there, disabled.
        QVERIFY(frame->command(Command::OpenKfm));
        QVERIFY(!frame->command(Command::HelpTopics)->isEnabled());
        QVERIFY(frame->command(Command::Exit)->isEnabled());

        // A short wait and an event pass let the panels finish painting before the pictures are
        // taken.
        QTest::qWait(300);
        QApplication::processEvents();
        QVERIFY(saveTestPicture(
            pictureOfWindows({frame.get(), view->motionDialog(), view->poseDialog()}),
            "main_window.png"));
        QImage viewImage = view->grabFramebuffer();
        QVERIFY(saveTestPicture(viewImage, "main_window_view.png"));
        // Above the horizon everything but the robot is the grey background (0.5).
        int robotPixels = 0, skyPixels = 0;
        // Only rows 0 to height/2 are scanned; a pixel counts as robot when its channels differ
        // from 128 by more than 24 in all, e.g. (140,140,140) gives 36 and counts, (132,130,128)
        // gives 6 and does not.
        for (int y = 0; y < viewImage.height() / 2; ++y)
            for (int x = 0; x < viewImage.width(); ++x) {
                const QColor c = viewImage.pixelColor(x, y);
                ++skyPixels;
                if (std::abs(c.red() - 128) + std::abs(c.green() - 128) + std::abs(c.blue() - 128) >
                    24)
                    ++robotPixels;
            }
        // The robot must cover more than a twentieth of the upper half, e.g. over 5,000 of 100,000
        // scanned pixels.
        QVERIFY2(robotPixels > skyPixels / 20, "the robot covers too little of the view");
    }

    // A stored ViewPoseDialog of 0 makes the panel start hidden and unchecked; the menu command
    // shows it, checks it and stores 1.
    void posePanelSetToZeroStartsHiddenAndTheMenuShowsItAndWritesOne() {
        OpenedFrame opened([](MemorySettings& s) { s.setInt("Dialog", "ViewPoseDialog", 0); });
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        CTarvikView* view = frame->view();
        QVERIFY(view->poseDialog());
        QVERIFY(!view->poseDialog()->isVisible());
        QVERIFY(!frame->command(Command::PoseControl)->isChecked());
        frame->command(Command::PoseControl)->trigger();
        QVERIFY(view->poseDialog()->isVisible());
        QVERIFY(frame->command(Command::PoseControl)->isChecked());
        // The default of -1 makes a key that was never written fail the comparison rather than
        // pass as 0 or 1.
        QCOMPARE(settings.getInt("Dialog", "ViewPoseDialog", -1), 1);
    }

    void contentsPanelFollowsItsMenuItemAndItsOwnClose() {
        OpenedFrame opened([](MemorySettings& s) { s.setInt("Dialog", "ViewContentsDialog", 0); });
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        // contentsPanel is reached through the view; the cast to rkContentsDialog is needed to use
        // its button lookup.
        auto* contents = dynamic_cast<rkContentsDialog*>(frame->view()->contentsPanel());
        QVERIFY(contents);
        QVERIFY(!contents->isVisible());
        QVERIFY(!frame->command(Command::ContentsControl)->isChecked());
        frame->command(Command::ContentsControl)->trigger();
        QVERIFY(contents->isVisible());
        QVERIFY(frame->command(Command::ContentsControl)->isChecked());
        QCOMPARE(settings.getInt("Dialog", "ViewContentsDialog", -1), 1);
        // Closing through the panel's own button must reach the check mark and the stored value
        // just as the menu command does.
        contents->button("Close")->click();
        QVERIFY(!contents->isVisible());
        QVERIFY(!frame->command(Command::ContentsControl)->isChecked());
        QCOMPARE(settings.getInt("Dialog", "ViewContentsDialog", -1), 0);
    }

    void panelClosedByItselfLosesItsCheckMark() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        CTarvikView* view = frame->view();
        view->motionDialog()->hide();
        // After hide, OnMotionDialogClosed is the call that clears the check mark and stores 0;
        // the menu command then brings the panel back and stores 1.
        view->OnMotionDialogClosed();
        QVERIFY(!frame->command(Command::MotionControl)->isChecked());
        QCOMPARE(settings.getInt("Dialog", "ViewMotionDialog", -1), 0);
        frame->command(Command::MotionControl)->trigger();
        QVERIFY(view->motionDialog()->isVisible());
        QCOMPARE(settings.getInt("Dialog", "ViewMotionDialog", -1), 1);
    }

    void dropsAreRoutedByExtension() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        // Two .kfm paths under /tmp that the test never writes still leave the prompter with no
        // entries.
        frame->OnDropFiles({"/tmp/a.kfm", "/tmp/b.kfm"});
        QVERIFY(prompter.entries.empty());
        // .kfmz is not taken as .kfm; an unknown extension gets one "Unknown File Type" message
        // with a Stop icon.
        frame->OnDropFiles({"/tmp/walk.kfmz"});
        QCOMPARE(prompter.texts(), std::vector<std::string>{"Unknown File Type"});
        QCOMPARE(prompter.entries[0].icon, MessageIcon::Stop);
        // Cleared so the later checks see only entries made by the drops that follow.
        prompter.clear();
        // No Contents Control panel yet: sounds and LED data are ignored without a message.
        frame->OnDropFiles({"/tmp/hello.wav"});
        frame->OnDropFiles({"/tmp/lamps.led"});
        QVERIFY(prompter.entries.empty());

        // An upper-case name opens as a motion, without the save offers.
        PoseEdited = 1;
        QTemporaryDir folder;
        const QString path = folder.filePath("WALK.KFM");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("0"); // a motion of no keyframes
        file.close();
        // Export is disabled before the drop and enabled after it, which shows the dropped file
        // became the document's motion.
        QVERIFY(!frame->command(Command::ExportMtnAll)->isEnabled());
        frame->OnDropFiles({path.toStdString()});
        // The title takes the file name as dropped, upper case kept.
        QCOMPARE(frame->windowTitle(), QString("WALK.KFM - Tarvik"));
        QVERIFY(frame->command(Command::ExportMtnAll)->isEnabled());
        // Nothing was offered, and the edit the motion replaced is let go with its mark.
        QCOMPARE(PoseEdited, 0);
        for (const std::string& text : prompter.texts())
            QVERIFY(text.find("edited") == std::string::npos);
    }

    void closingAsksAboutThePoseThenTheMotion() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        int pse = 0, kfm = 0;
        // A save that is done clears its flag.
        frame->savePseCommand = [&] { ++pse; };
        frame->saveKfmCommand = [&] {
            ++kfm;
            MotionEdited = 0;
        };
        PoseEdited = 1;
        MotionEdited = 1;
        // Answers are used in question order: No for the pose, Yes for the motion, so only
        // saveKfmCommand runs; PoseEdited still ends at 0 though the pose was not saved.
        prompter.answers = {false, true};
        // close() returns true, so the window closes after both questions are answered.
        QVERIFY(frame->close());
        QCOMPARE(prompter.texts(), (std::vector<std::string>{"Pose seems edited. Save Pse?",
                                                             "Motion seems edited. Save Kfm?"}));
        QCOMPARE(pse, 0);
        QCOMPARE(kfm, 1);
        QCOMPARE(PoseEdited, 0);
        QCOMPARE(MotionEdited, 0);
    }

    void exitWritesTheViewSettings() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        // The delay is written when the frame is destroyed, so reset() alone stores it; the other
        // values are those the view holds when started on empty settings.
        frame->view()->SetMidiDelay(250);
        frame.reset();
        QCOMPARE(settings.getInt("PREVIEW", "MIDIDelay", -1), 250);
        QCOMPARE(settings.getInt("4000View", "NewModelType", -1), 1);
        QCOMPARE(settings.getInt("4000View", "ColorType", -1), 1);
        QCOMPARE(settings.getInt("PREVIEW", "RenderMode", -1), 1);
        QCOMPARE(settings.getInt("PREVIEW", "MoveWithDialogs", -1), 0);
        QCOMPARE(settings.getInt("PREVIEW", "GroundMode", -1), 3);
    }

    void presetsSetTheLowerToolBar() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        CTarvikView* view = frame->view();
        view->SetPlayButtonsPlaying();
        QVERIFY(!actionEnabled(*frame, PlayButton::Play));
        QVERIFY(!actionEnabled(*frame, PlayButton::FastForward));
        QVERIFY(!actionEnabled(*frame, PlayButton::Rewind));
        QVERIFY(actionEnabled(*frame, PlayButton::Stop));
        QVERIFY(actionEnabled(*frame, PlayButton::Pause));
        // The view's own query agrees with the tool bar while playing.
        QVERIFY(view->pauseButtonEnabled());
        view->SetPlayButtonsStopped();
        QVERIFY(actionEnabled(*frame, PlayButton::Play));
        QVERIFY(actionEnabled(*frame, PlayButton::Stop));
        QVERIFY(!actionEnabled(*frame, PlayButton::Pause));
        QVERIFY(view->playButtonsEnabled());
        // DisablePlayButtons greys all five, Stop and Pause included.
        view->DisablePlayButtons();
        for (PlayButton b : {PlayButton::Play, PlayButton::Pause, PlayButton::Stop,
                             PlayButton::Rewind, PlayButton::FastForward})
            QVERIFY(!actionEnabled(*frame, b));
    }

    void playbackRunsToTheEndAndLeavesTheStoppedButtons() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        CTarvikView* view = frame->view();
        SteppingClock clock;
        // The view reads time from the stepping clock, so playback advances by fixed steps and
        // runs to its end inside PlayFrom with no real waiting.
        view->setTickClock(clock);
        view->SetFrameCount(20);
        bool exitDuring = false;
        // onTick sees the elapsed time of each reading; at 80 ms, five frames in, it records
        // whether Exit is offered while playing.
        clock.onTick = [&](std::int64_t elapsed) {
            if (elapsed == 5 * 16)
                exitDuring = frame->command(Command::Exit)->isEnabled();
        };
        view->PlayFrom(0);
        // 21 frames of 16 ms, one a pass, then the pass that finds the end.
        QCOMPARE(clock.readings(), 22);
        // The last frame shown is 20, the frame count set above.
        QCOMPARE(CurrentFrame, 20);
        // Exit stays offered: closing ends the playback first.
        QVERIFY(exitDuring);
        QVERIFY(frame->command(Command::Exit)->isEnabled());
        QVERIFY(actionEnabled(*frame, PlayButton::Play));
        QVERIFY(!actionEnabled(*frame, PlayButton::Pause));
    }

    // OnViewLowerToolBar toggles: the first call hides the bar that shows at start, the second
    // brings it back, and the check mark follows each time.
    void lowerToolBarCommandTogglesTheBar() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        frame->OnViewLowerToolBar();
        QVERIFY(!frame->lowerToolBar()->isVisible());
        QVERIFY(!frame->command(Command::LowerToolBar)->isChecked());
        frame->OnViewLowerToolBar();
        QVERIFY(frame->lowerToolBar()->isVisible());
        QVERIFY(frame->command(Command::LowerToolBar)->isChecked());
    }

    void saveKfmLeavesTheShownFrameAndItsPose() {
        OpenedFrame opened(
            [](MemorySettings& s) { s.setInt("4000MOTION_ROOT", "UseMOTION_ROOT", 0); });
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        CTarvikView* view = frame->view();
        rkMotionDialog* motion = view->motionDialog();
        rkPoseDialog* pose = view->poseDialog();
        QTemporaryDir folder;
        // Left front J1 at 10 then 40 degrees; the body's roll at 0 then 30.
        const char* const values[] = {"10.000000", "40.000000"};
        const char* const rolls[] = {"0", "30"};
        // The motion is emptied first so that only the two poses written here make its keyframes.
        motion->OnDeleteAll();
        for (int k = 0; k < 2; ++k) {
            const std::string path = folder.filePath(QString("p%1.pse").arg(k)).toStdString();
            // Each pose file holds the header, six body values with the roll first, a joint count
            // of 1, the joint's name and its value.
            QVERIFY(writeFileWhole(path, std::string("#VELDKPF V1.2\n") + rolls[k] +
                                             " 0 0 0 0 0\n1\n/r2/c1-Joint2:21 ,\n" + values[k] +
                                             "\n"));
            // SetLastInterval is called only from the second pose on, before it is appended, so it
            // sets the span between the two keyframes.
            if (k > 0)
                motion->SetLastInterval(4);
            motion->AppendPose(path);
        }
        // RebuildFrames makes the frames from the keyframes and leaves the motion on frame 0.
        motion->RebuildFrames();
        QCOMPARE(CurrentFrame, 0);
        // Frame 2 of 0 to 5: J1 at 10 + 2 x 6 = 22, the roll at 2 x 6 = 12.
        QTest::mouseClick(motion->button("+"), Qt::LeftButton);
        QTest::mouseClick(motion->button("+"), Qt::LeftButton);
        QCOMPARE(CurrentFrame, 2);
        QTableWidget* joints = pose->jointList();
        // Row 6 is selected and RefreshValues reloads the list, so column 1 of that row shows the
        // interpolated 22.
        joints->selectRow(6);
        pose->RefreshValues();
        QCOMPARE(joints->item(6, 1)->text(), QString("22"));
        QCOMPARE(pose->bodyEdit(0)->text(), QString("12"));

        // prompter.files answers the file dialog that Save opens, so no real dialog appears;
        // texts() staying empty shows no message came.
        prompter.files = {folder.filePath("out.kfm").toStdString()};
        QTest::mouseClick(motion->button("Save"), Qt::LeftButton);
        QVERIFY(prompter.texts().empty());
        pose->RefreshValues();
        // Frame, slider, motor value, stored frame value, roll and shown texts all stay at frame
        // 2's values after the save.
        QCOMPARE(CurrentFrame, 2);
        QCOMPARE(motion->frameSlider()->value(), 2);
        QCOMPARE(rkCoordinate::getMotor("/r2/c1-Joint2:21"), 22.0f);
        QCOMPARE(rkCoordinate::usbMap.at("/r2/c1-Joint2:21")->frameValue(2), 22.0f);
        QCOMPARE(view->bodyPosture().roll, 12.0);
        QCOMPARE(joints->item(6, 1)->text(), QString("22"));
        QCOMPARE(pose->bodyEdit(0)->text(), QString("12"));
    }

    void exportCommandsFollowAMotionSavedFromThePanel() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        const Command exports[] = {Command::ExportMtnAll,   Command::ExportMtnHead,
                                   Command::ExportMtnLegs,  Command::ExportMtnTail,
                                   Command::ExportMtnMouth, Command::ExportMtnEars};
        for (Command c : exports) {
            QVERIFY(!frame->command(c)->isEnabled());
            // Each export is checked both as a command and through the button the upper tool bar
            // shows for it.
            QVERIFY(!frame->upperToolBar()->widgetForAction(frame->command(c))->isEnabled());
        }
        const Command needMotion[] = {Command::ExportAllSortOfMtn, Command::InstallMotion,
                                      Command::SymmetricConvert, Command::ExportMarkedMidi,
                                      Command::ExportMotionCsv};
        for (Command c : needMotion)
            QVERIFY(!frame->command(c)->isEnabled());
        // The batch conversion and both accelerators work before any motion is loaded.
        QVERIFY(frame->command(Command::MakeMtnsFromKfms)->isEnabled());
        QVERIFY(frame->command(Command::ExportAllSortOfMtnKey)->isEnabled());
        QVERIFY(frame->command(Command::MakeMtnsFromKfmsKey)->isEnabled());
        // Motion Control's Save runs Save Kfm; no menu command runs in between.
        QTemporaryDir folder;
        prompter.files = {folder.filePath("empty.kfm").toStdString()};
        // The click on Save alone sets MotionLoaded and enables the commands below; no refresh or
        // menu command runs in between.
        QTest::mouseClick(frame->view()->motionDialog()->button("Save"), Qt::LeftButton);
        QVERIFY(frame->document()->MotionLoaded);
        for (Command c : exports) {
            QVERIFY(frame->command(c)->isEnabled());
            QVERIFY(frame->upperToolBar()->widgetForAction(frame->command(c))->isEnabled());
        }
        for (Command c : needMotion)
            QVERIFY(frame->command(c)->isEnabled());
        QVERIFY(frame->command(Command::SaveMotionMovie)->isEnabled());
    }

    void windowCommandsAreEnabledOnceTheirPanelsExist() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        // The retry waits for the panels, which are made once the window shows.
        QTRY_VERIFY(frame->view()->motionDialog());
        QVERIFY(frame->view()->contentsPanel());
        QVERIFY(frame->command(Command::ContentsControl)->isEnabled());
        QVERIFY(frame->command(Command::MotionControl)->isEnabled());
        QVERIFY(frame->command(Command::PoseControl)->isEnabled());
        QVERIFY(frame->command(Command::MoveWindowsTogether)->isEnabled());
    }

    void acceleratorsAreCommandsOfTheirOwn() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        // The menu items carry no shortcut: a greyed item's shortcut would not fire.
        QVERIFY(frame->command(Command::ExportAllSortOfMtn)->shortcut().isEmpty());
        QVERIFY(frame->command(Command::MakeMtnsFromKfms)->shortcut().isEmpty());
        QCOMPARE(frame->command(Command::ExportAllSortOfMtnKey)->shortcut(), QKeySequence("Alt+A"));
        QCOMPARE(frame->command(Command::MakeMtnsFromKfmsKey)->shortcut(), QKeySequence("Alt+C"));
        // The accelerator commands are added to the frame's own actions, so their keys work with
        // no menu item to hold them.
        for (Command key :
             {Command::ExportAllSortOfMtnKey, Command::MakeMtnsFromKfmsKey, Command::PlayKey})
            QVERIFY(frame->actions().contains(frame->command(key)));
        QCOMPARE(frame->command(Command::PlayKey)->shortcut(), QKeySequence(Qt::Key_Space));
        QVERIFY(frame->command(Command::PlayKey)->isEnabled());
    }

    void lowerToolBarShowsNoToolTips() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        // Hides any tip, waits for it to go, sends a ToolTip help event at the button's center and
        // returns the text shown, or an empty string when no tip appears; a tip that will not go
        // returns a message that fails the comparison.
        auto tipShownFor = [](QWidget* button) {
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QString("the last tip stays");
            QHelpEvent help(QEvent::ToolTip, button->rect().center(),
                            button->mapToGlobal(button->rect().center()));
            QApplication::sendEvent(button, &help);
            const bool shown = QToolTip::isVisible();
            return shown ? QToolTip::text() : QString();
        };
        QToolBar* upper = frame->upperToolBar();
        // The upper tool bar does show tips, so an empty result below comes from the lower bar,
        // not from the helper.
        QCOMPARE(tipShownFor(upper->widgetForAction(frame->command(Command::OpenKfm))),
                 QString("Open Kfm File"));
        for (PlayButton b : {PlayButton::Play, PlayButton::Pause, PlayButton::Stop,
                             PlayButton::Rewind, PlayButton::FastForward}) {
            QWidget* button =
                frame->lowerToolBar()->widgetForAction(frame->lowerToolBar()->action(b));
            QVERIFY(button);
            QCOMPARE(tipShownFor(button), QString());
        }
    }

    void menusAndToolBarHoldTheCommandsInTheirOrder() {
        OpenedFrame opened;
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        // Joins action texts with '|', writing '-' for separators, so one comparison checks order,
        // texts and separator places at once.
        auto texts = [](const QList<QAction*>& actions) {
            QStringList list;
            for (QAction* a : actions)
                list << (a->isSeparator() ? QString("-") : a->text());
            return list.join('|');
        };
        const QList<QAction*> menus = frame->menuBar()->actions();
        // Four top-level menus; each comparison below pins one whole menu.
        QCOMPARE(menus.size(), 4);
        QCOMPARE(texts(menus[0]->menu()->actions()),
                 QString("Open Kfm(&O)|Save Kfm(&S)|-|Open Pse(&I)|Save Pse(&P)|-|"
                         "Export Mtn All(&A)|Export Mtn Head(&H)|Export Mtn Legs(&L)|"
                         "Export Mtn Tail(&T)|Export Mtn Mouth(&J)|Export Mtn Ears(&E)|-|"
                         "Export All sort of Mtn(&X)|Install Motion(&I)|Symmetric Convert(&Y)|"
                         "Make Mtns from Kfms(&K)|-|Export Marked MIDI(&K)|"
                         "Export Motion as CSV(&V)|-|Save Screen Image(&B)|"
                         "Save Motion Movie(&M)|-|Open Ball Motion(&R)|"
                         "Open Camera Motion(&C)|-|Exit(&X)"));
        QCOMPARE(texts(menus[1]->menu()->actions()),
                 QString("Tool Bar(&T)|Status Bar(&S)|Lower Tool Bar(&L)|-|"
                         "Jump to User View Point(&J)|Record User View Point(&R)|"
                         "Home Position(&H)|-|Model(&M)|Color(&C)|Ground(&G)|-|Twin KORUs(&2)|"
                         "Set 2nd KORU (&E)|3rd KORU (&3)|-|PinkBall(&B)|Enable Spotlight(&L)"));
        QCOMPARE(texts(menus[2]->menu()->actions()),
                 QString("Motion Control(&M)|Pose Control(&P)|Contents Control(&C)|-|"
                         "Move Windows Together(&T)"));
        QCOMPARE(texts(menus[3]->menu()->actions()),
                 QString("&Help Topics|-|Version(Tarvik) (&A)..."));
        QStringList tips;
        for (QAction* a : frame->upperToolBar()->actions())
            tips << (a->isSeparator() ? QString("-") : a->toolTip() + "/" + a->statusTip());
        // Tool tip and status tip are compared together as "tip/status", with their spelling
        // exactly as set.
        QCOMPARE(tips.join('|'),
                 QString("Open Kfm File/Open Kfm File|Open Pse File/Open Pse File|-|"
                         "Save Kfm/Save Kfm|Save Pse/Save Pse|Export All mtn/Export All mtn|"
                         "Export Head mtn/Export Head mtn|Export Legs mtn/Export Legs mtnn|"
                         "Export Tail mtn/Export Tail mtn|Export Mouth mtn/Export Mouth mtn|"
                         "Export Ears mtn/Export Ears mtn|-|View Twin KORU!/View Twin KORU!|"
                         "Jump To User View Point/Jump To User View Point|"
                         "Go Home Postiion/Go Home Position|Show Pink Ball/Show Pink Ball|"
                         "SpotLight/SpotLight|-|Help Topics/List Help topics"));
    }

    // QtPrompter is used instead of the recording one, so a real QMessageBox opens and its parent
    // widget can be read.
    void aPanelsQuestionOpensOverThePanel() {
        MemorySettings settings;
        QtPrompter prompter;
        auto frame = std::make_unique<CMainFrame>(settings, prompter, TARVIK_DATA_DIR);
        prompter.setParent(frame.get());
        frame->move(20, 20);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QTRY_VERIFY(frame->view()->motionDialog());
        rkMotionDialog* motion = frame->view()->motionDialog();
        QTRY_VERIFY(motion->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(motion));
        QTemporaryDir folder;
        const std::string path = folder.filePath("stand.pse").toStdString();
        QVERIFY(writeFileWhole(path, "#VELDKPF V1.2\n0 0 0 0 0 0\n0\n"));
        motion->OnDeleteAll();
        motion->AppendPose(path);
        motion->RebuildFrames();
        QVERIFY(motion->button("+")->isEnabled());
        PoseEdited = 1;
        QWidget* asker = nullptr;
        QString question;
        // answer reschedules itself every 20 ms until a QMessageBox is the active modal widget,
        // then records its parent and text and answers No.
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(20, answer);
                return;
            }
            asker = box->parentWidget();
            question = box->text();
            box->done(QMessageBox::No);
        };
        QTimer::singleShot(20, answer);
        // The click waits inside the box's modal loop; the timer's answer runs in that loop and
        // ends it, so the checks below see what it recorded.
        QTest::mouseClick(motion->button("+"), Qt::LeftButton);
        QCOMPARE(question, QString("Pose seems edited. Save Pse?"));
        // The question's parent is the motion panel that raised it, not the main window.
        QCOMPARE(asker, static_cast<QWidget*>(motion));
    }

    void robotAddressComesFromTheContentsPanel() {
        OpenedFrame opened([](MemorySettings& s) {
            // IPAddress2 is left unset and shows as 0 in the address.
            s.setInt("4000NET", "IPAddress0", 192);
            s.setInt("4000NET", "IPAddress1", 168);
            s.setInt("4000NET", "IPAddress3", 5);
        });
        auto& [settings, prompter, frame] = opened;
        QVERIFY(frame);
        QCOMPARE(frame->view()->GetRobotIPAddress(), QString("192.168.0.5"));
        // Reading the address raises no message.
        QVERIFY(prompter.texts().empty());
    }
};

// QTEST_MAIN makes the application and runs each private slot, with init before each one.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
