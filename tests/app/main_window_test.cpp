// The main window as a user meets it: it opens with its panels, routes drops, asks before
// closing, and keeps the Window menu and the lower tool bar in step with the view.
#include "app/CMainFrame.h"
#include "app/LowerToolBar.h"
#include "model/Timelines.h"
#include "motion/EditedFlags.h"
#include "panels/rkMotionDialog.h"
#include "panels/rkPoseDialog.h"
#include "support/MainFrameWindows.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/SteppingClock.h"
#include "support/WindowPictures.h"
#include "view/CTarvikView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<CMainFrame> openFrame(MemorySettings& settings, RecordingPrompter& prompter) {
    return openMainFrame(settings, prompter);
}

bool actionEnabled(PlayButton button) {
    return LowerToolBar->action(button)->isEnabled();
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        PoseEdited = 0;
        MotionEdited = 0;
    }

    void startsWithItsPanelsAndDrawsWithinASecond() {
        MemorySettings settings;
        RecordingPrompter prompter;
        auto frame = openFrame(settings, prompter);
        QVERIFY(frame);
        CTarvikView* view = frame->view();
        // The time it takes is the start-up benchmark's; here only that the scene comes.
        QTRY_VERIFY_WITH_TIMEOUT(view->scenesDrawn() > 0, 5000);
        QCOMPARE(frame->windowTitle(), QString(" - Tarvik"));
        QCOMPARE(frame->size(), QSize(440, 480));
        QVERIFY(view->motionDialog());
        QVERIFY(view->poseDialog());
        QVERIFY(view->motionDialog()->isVisible());
        QVERIFY(view->poseDialog()->isVisible());
        QVERIFY(view->motionDialog()->parent() == nullptr);
        QVERIFY(frame->command("MotionControl")->isChecked());
        QVERIFY(!frame->command("ContentsControl")->isChecked());
        // Commands of features still to come are there, disabled.
        QVERIFY(frame->command("OpenKfm"));
        QVERIFY(!frame->command("HelpTopics")->isEnabled());
        QVERIFY(frame->command("Exit")->isEnabled());

        QTest::qWait(300);
        QApplication::processEvents();
        QVERIFY(saveTestPicture(
            pictureOfWindows({frame.get(), view->motionDialog(), view->poseDialog()}),
            "main_window.png"));
        QImage viewImage = view->grabFramebuffer();
        QVERIFY(saveTestPicture(viewImage, "main_window_view.png"));
        // Above the horizon everything but the robot is the grey background (0.5).
        int robotPixels = 0, skyPixels = 0;
        for (int y = 0; y < viewImage.height() / 2; ++y)
            for (int x = 0; x < viewImage.width(); ++x) {
                const QColor c = viewImage.pixelColor(x, y);
                ++skyPixels;
                if (std::abs(c.red() - 128) + std::abs(c.green() - 128) + std::abs(c.blue() - 128) >
                    24)
                    ++robotPixels;
            }
        QVERIFY2(robotPixels > skyPixels / 20, "the robot covers too little of the view");
    }

    void posePanelSetToZeroStartsHiddenAndTheMenuShowsItAndWritesOne() {
        MemorySettings settings;
        settings.setInt("Dialog", "ViewPoseDialog", 0);
        RecordingPrompter prompter;
        auto frame = openFrame(settings, prompter);
        QVERIFY(frame);
        CTarvikView* view = frame->view();
        QVERIFY(view->poseDialog());
        QVERIFY(!view->poseDialog()->isVisible());
        QVERIFY(!frame->command("PoseControl")->isChecked());
        frame->command("PoseControl")->trigger();
        QVERIFY(view->poseDialog()->isVisible());
        QVERIFY(frame->command("PoseControl")->isChecked());
        QCOMPARE(settings.getInt("Dialog", "ViewPoseDialog", -1), 1);
    }

    void panelClosedByItselfLosesItsCheckMark() {
        MemorySettings settings;
        RecordingPrompter prompter;
        auto frame = openFrame(settings, prompter);
        QVERIFY(frame);
        CTarvikView* view = frame->view();
        view->motionDialog()->hide();
        view->OnMotionDialogClosed();
        QVERIFY(!frame->command("MotionControl")->isChecked());
        QVERIFY(!settings.has("Dialog", "ViewMotionDialog"));
        frame->command("MotionControl")->trigger();
        QVERIFY(view->motionDialog()->isVisible());
        QCOMPARE(settings.getInt("Dialog", "ViewMotionDialog", -1), 1);
    }

    void dropsAreRoutedByExtension() {
        MemorySettings settings;
        RecordingPrompter prompter;
        auto frame = openFrame(settings, prompter);
        QVERIFY(frame);
        frame->OnDropFiles({"/tmp/a.kfm", "/tmp/b.kfm"});
        QVERIFY(prompter.entries.empty());
        frame->OnDropFiles({"/tmp/walk.kfmz"});
        QCOMPARE(prompter.texts(), std::vector<std::string>{"Unknown File Type"});
        QCOMPARE(prompter.entries[0].icon, MessageIcon::Stop);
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
        file.close();
        QVERIFY(!frame->command("ExportMtnAll")->isEnabled());
        frame->OnDropFiles({path.toStdString()});
        QCOMPARE(frame->windowTitle(), QString("WALK.KFM - Tarvik"));
        QVERIFY(frame->command("ExportMtnAll")->isEnabled());
        QCOMPARE(PoseEdited, 1);
        for (const std::string& text : prompter.texts())
            QVERIFY(text.find("edited") == std::string::npos);
    }

    void closingAsksAboutThePoseThenTheMotion() {
        MemorySettings settings;
        RecordingPrompter prompter;
        auto frame = openFrame(settings, prompter);
        QVERIFY(frame);
        int pse = 0, kfm = 0;
        frame->savePseCommand = [&] { ++pse; };
        frame->saveKfmCommand = [&] { ++kfm; };
        PoseEdited = 1;
        MotionEdited = 1;
        prompter.answers = {false, true};
        QVERIFY(frame->close());
        QCOMPARE(prompter.texts(), (std::vector<std::string>{"Pose seems edited. Save Pse?",
                                                             "Motion seems edited. Save Kfm?"}));
        QCOMPARE(pse, 0);
        QCOMPARE(kfm, 1);
        QCOMPARE(PoseEdited, 0);
        QCOMPARE(MotionEdited, 0);
    }

    void exitWritesTheViewSettings() {
        MemorySettings settings;
        RecordingPrompter prompter;
        auto frame = openFrame(settings, prompter);
        QVERIFY(frame);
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
        MemorySettings settings;
        RecordingPrompter prompter;
        auto frame = openFrame(settings, prompter);
        QVERIFY(frame);
        CTarvikView* view = frame->view();
        view->SetPlayButtonsPlaying();
        QVERIFY(!actionEnabled(PlayButton::Play));
        QVERIFY(!actionEnabled(PlayButton::FastForward));
        QVERIFY(!actionEnabled(PlayButton::Rewind));
        QVERIFY(actionEnabled(PlayButton::Stop));
        QVERIFY(actionEnabled(PlayButton::Pause));
        QVERIFY(view->pauseButtonEnabled());
        view->SetPlayButtonsStopped();
        QVERIFY(actionEnabled(PlayButton::Play));
        QVERIFY(actionEnabled(PlayButton::Stop));
        QVERIFY(!actionEnabled(PlayButton::Pause));
        QVERIFY(view->playButtonsEnabled());
        view->DisablePlayButtons();
        for (PlayButton b : {PlayButton::Play, PlayButton::Pause, PlayButton::Stop,
                             PlayButton::Rewind, PlayButton::FastForward})
            QVERIFY(!actionEnabled(b));
    }

    void playbackRunsToTheEndAndLeavesTheStoppedButtons() {
        MemorySettings settings;
        RecordingPrompter prompter;
        auto frame = openFrame(settings, prompter);
        QVERIFY(frame);
        CTarvikView* view = frame->view();
        SteppingClock clock;
        view->setTickClock(clock);
        view->SetFrameCount(20);
        bool exitDuring = true;
        clock.onTick = [&](std::int64_t elapsed) {
            if (elapsed == 5 * 16)
                exitDuring = frame->command("Exit")->isEnabled();
        };
        view->PlayFrom(0);
        // 21 frames of 16 ms, one a pass, then the pass that finds the end.
        QCOMPARE(clock.readings(), 22);
        QCOMPARE(CurrentFrame, 20);
        QVERIFY(!exitDuring);
        QVERIFY(frame->command("Exit")->isEnabled());
        QVERIFY(actionEnabled(PlayButton::Play));
        QVERIFY(!actionEnabled(PlayButton::Pause));
    }

    void lowerToolBarCommandTogglesTheBar() {
        MemorySettings settings;
        RecordingPrompter prompter;
        auto frame = openFrame(settings, prompter);
        QVERIFY(frame);
        frame->OnViewLowerToolBar();
        QVERIFY(!LowerToolBar->isVisible());
        QVERIFY(!frame->command("LowerToolBar")->isChecked());
        frame->OnViewLowerToolBar();
        QVERIFY(LowerToolBar->isVisible());
        QVERIFY(frame->command("LowerToolBar")->isChecked());
    }

    void robotAddressWithoutContentsPanelAsksForItAndGivesTheDefault() {
        MemorySettings settings;
        RecordingPrompter prompter;
        auto frame = openFrame(settings, prompter);
        QVERIFY(frame);
        const QString address = frame->view()->GetRobotIPAddress();
        QCOMPARE(prompter.texts(), std::vector<std::string>{"Please Show Contents Dialog"});
        QCOMPARE(prompter.entries[0].icon, MessageIcon::Information);
        QVERIFY(!address.isEmpty());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
