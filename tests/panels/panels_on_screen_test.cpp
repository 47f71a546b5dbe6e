// The panels and the splash as a window manager leaves the main window: placed after it is
// shown, so they are placed from its final place, and kept on the screen. Its own program:
// the first placement of a run is made once.
#include "app/CMainFrame.h"
#include "panels/rkContentsDialog.h"
#include "panels/rkMotionDialog.h"
#include "panels/rkPoseDialog.h"
#include "support/MainFrameWindows.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/WindowFrames.h"
#include "view/CTarvikView.h"

#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <vector>

class PanelsOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void panelsWaitForTheWindowManagersPlaceAndStayOnTheScreen();
};

// A window manager puts the main window at its place as it shows; under a bare X server the
// test makes that move itself, after `show()`, as a window manager's would come.
void PanelsOnScreenTest::panelsWaitForTheWindowManagersPlaceAndStayOnTheScreen() {
    MemorySettings settings;
    settings.setInt("PREVIEW", "MoveWithDialogs", 1);
    RecordingPrompter prompter;
    CMainFrame frame(settings, prompter, TARVIK_DATA_DIR);
    QVERIFY(showFramedAt(frame, {100, 150}));
    CTarvikView* view = frame.view();
    rkMotionDialog* motion = view->motionDialog();
    rkPoseDialog* pose = view->poseDialog();
    auto* contents = dynamic_cast<rkContentsDialog*>(view->contentsPanel());
    QVERIFY(motion && pose && contents);
    const QRect screen = frame.screen()->availableGeometry();
    QCOMPARE(screen, QRect(0, 0, 1280, 1024));

    // First placements from the main window's final place: the view's right edge is at
    // 100 + 440 = 540 and the frame's left border, so right + 433 runs past 1280 for both,
    // which end at the edge.
    QRect beside = viewScreenRect(view);
    QCOMPARE(beside.x() + beside.width(), 540 + desktopFrameMargins().left());
    QTRY_COMPARE(frameOf(*motion).topLeft(),
                 QPoint(1280 - frameOf(*motion).width(), beside.y() - 45));
    QTRY_COMPARE(frameOf(*pose).topLeft(), QPoint(1280 - frameOf(*pose).width(), beside.y() + 318));
    // Contents Control's bottom + 436 lies below the screen: it ends at the screen's bottom,
    // below the main window's frame. At right - 5 = 535 it would cover Pose Control, so it ends
    // at Pose Control's left edge instead, still below the main window.
    QTRY_COMPARE(frameOf(*contents).topLeft(),
                 QPoint(frameOf(*pose).x() - frameOf(*contents).width(),
                        1024 - frameOf(*contents).height()));
    QVERIFY(!frameOf(*contents).intersects(frameOf(frame)));
    QVERIFY(!frameOf(*contents).intersects(frameOf(*pose)));
    for (QWidget* panel : {static_cast<QWidget*>(motion), static_cast<QWidget*>(pose),
                           static_cast<QWidget*>(contents)})
        QVERIFY2(screen.contains(frameOf(*panel)), panel->windowTitle().toUtf8());
    for (const char* caption : {"Make Files", "Property", "Close"}) {
        QPushButton* button = contents->button(caption);
        QVERIFY(button);
        QVERIFY2(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())),
                 caption);
    }

    // "Move Windows Together" is on: the panels follow the main window's move by themselves,
    // placed together so that, the screen having room, none covers the main window or another
    // one.
    const QRect motionWas = frameOf(*motion);
    QVERIFY(moveFrameByHand(frame, {160, 190}));
    QTRY_COMPARE(viewScreenRect(view).topLeft(), beside.topLeft() + QPoint(60, 40));
    QTRY_VERIFY(frameOf(*motion) != motionWas);
    QTest::qWait(300);
    const std::vector<QWidget*> windows{&frame, motion, pose, contents};
    for (std::size_t i = 0; i < windows.size(); ++i) {
        QVERIFY(waitForFrame(*windows[i]));
        QVERIFY2(screen.contains(frameOf(*windows[i])), qPrintable(windows[i]->windowTitle()));
        for (std::size_t j = i + 1; j < windows.size(); ++j)
            QVERIFY2(!frameOf(*windows[i]).intersects(frameOf(*windows[j])),
                     qPrintable(windows[i]->windowTitle() + " and " + windows[j]->windowTitle()));
    }
}

QTEST_MAIN(PanelsOnScreenTest)
#include "panels_on_screen_test.moc"
