// Motion Control and Pose Control as the program places them beside the view, at start and
// after "Move Windows Together": Pose Control goes 363 pixels below Motion Control's top, so
// Motion Control's whole window must end above it with every control shown whole.
#include "app/CMainFrame.h"
#include "panels/PictureButton.h"
#include "panels/rkContentsDialog.h"
#include "panels/rkMotionDialog.h"
#include "panels/rkPoseDialog.h"
#include "support/MainFrameWindows.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/WindowFrames.h"
#include "support/WindowPictures.h"
#include "view/CTarvikView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>
#include <QTableWidget>
#include <QtTest>

namespace {

// Room kept for a window manager's title bar above the panel; under a bare X server there is
// none, but on a desktop the frame must still end above Pose Control.
constexpr int TitleBarAllowance = 32;
constexpr int PoseBelowMotion = 363;

} // namespace

class PanelPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void panelsAtStartAndAfterMovingTogetherDoNotOverlap();

private:
    void checkPanelsApart(rkMotionDialog* motion, rkPoseDialog* pose);
};

void PanelPlacementTest::checkPanelsApart(rkMotionDialog* motion, rkPoseDialog* pose) {
    const QRect motionFrame = frameOf(*motion);
    const QRect poseFrame = frameOf(*pose);
    QVERIFY2(!motionFrame.intersects(poseFrame), "Motion Control and Pose Control overlap");
    QCOMPARE(poseFrame.top() - motionFrame.top(), PoseBelowMotion);
    QVERIFY2(motion->height() + TitleBarAllowance <= PoseBelowMotion,
             qPrintable(QString("Motion Control is %1 pixels high").arg(motion->height())));

    // Every control lies inside the panel at no less than the size it asks for.
    const QRect inside = motion->rect();
    const QList<QWidget*> controls = motion->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (!control->isVisibleTo(motion))
            continue;
        const bool isControl =
            qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control) ||
            qobject_cast<QLineEdit*>(control) || qobject_cast<QSlider*>(control) ||
            qobject_cast<QTableWidget*>(control);
        if (!isControl || qobject_cast<QTableWidget*>(control->parentWidget()) ||
            (control->parentWidget() && control->parentWidget()->inherits("QHeaderView")))
            continue;
        const QRect at(control->mapTo(motion, QPoint(0, 0)), control->size());
        QVERIFY2(inside.contains(at), qPrintable(control->objectName() + " leaves the panel"));
        // Sizes the panel fixes on purpose (the interval's arrows) are its own business.
        const bool fixedSize = control->minimumSize() == control->maximumSize();
        const QSize wanted = control->minimumSizeHint();
        if (wanted.isValid() && !fixedSize && !qobject_cast<QLabel*>(control))
            QVERIFY2(control->width() >= wanted.width() && control->height() >= wanted.height(),
                     qPrintable(QString("%1 \"%2\" is squeezed")
                                    .arg(control->metaObject()->className())
                                    .arg(qobject_cast<QAbstractButton*>(control)
                                             ? qobject_cast<QAbstractButton*>(control)->text()
                                             : control->objectName())));
    }

    // The play buttons, the counters, the loop box, Save and Close show on the screen, clear
    // of Pose Control.
    for (const char* caption : {"PLAY", "PAUSE", "STOP", "RW", "FF", "-", "+", "Save", "Close"}) {
        QAbstractButton* button = motion->button(caption);
        QVERIFY(button);
        QVERIFY(button->isVisible());
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(!onScreen.intersects(poseFrame), caption);
    }
    for (QWidget* each :
         {static_cast<QWidget*>(motion->frameCounter()),
          static_cast<QWidget*>(motion->msecCounter()), static_cast<QWidget*>(motion->loopBox())}) {
        const QRect onScreen(each->mapToGlobal(QPoint(0, 0)), each->size());
        QVERIFY(!onScreen.intersects(poseFrame));
    }
}

void PanelPlacementTest::panelsAtStartAndAfterMovingTogetherDoNotOverlap() {
    MemorySettings settings;
    RecordingPrompter prompter;
    std::unique_ptr<CMainFrame> opened = openMainFrame(settings, prompter, {20, 120});
    QVERIFY(opened);
    CMainFrame& frame = *opened;
    CTarvikView* view = frame.view();
    rkMotionDialog* motion = view->motionDialog();
    rkPoseDialog* pose = view->poseDialog();
    QVERIFY(motion && pose);
    QVERIFY(waitForFrame(*motion));
    QVERIFY(waitForFrame(*pose));

    // The first placement of the run, right + 433, runs past the screen's right edge: each
    // panel keeps its height and ends at the edge.
    QRect beside = viewScreenRect(view);
    const int screenRight = motion->screen()->availableGeometry().right() + 1;
    QTRY_COMPARE(frameOf(*motion).topLeft(),
                 QPoint(screenRight - frameOf(*motion).width(), beside.y() - 45));
    QTRY_COMPARE(frameOf(*pose).topLeft(),
                 QPoint(screenRight - frameOf(*pose).width(), beside.y() + 318));
    checkPanelsApart(motion, pose);
    qInfo("Motion Control %dx%d, Pose Control %dx%d", motion->width(), motion->height(),
          pose->width(), pose->height());

    // Every later one, with the panels following the main window.
    view->OnMoveWindowsTogether();
    frame.move(60, 140);
    QTRY_VERIFY(viewScreenRect(view).topLeft() != beside.topLeft());
    view->DockPanels();
    QApplication::processEvents();
    beside = viewScreenRect(view);
    const int right = beside.x() + beside.width();
    // A window manager takes the moves in its own time. Pose Control keeps its row but moves
    // right along it as far as Contents Control, placed with it, needs to cover none of it.
    QTRY_COMPARE(frameOf(*motion).topLeft(), QPoint(right + 3, beside.y() - 70));
    QTRY_COMPARE(frameOf(*pose).y(), beside.y() + 293);
    QVERIFY(frameOf(*pose).x() >= right + 3);
    auto* contents = dynamic_cast<rkContentsDialog*>(view->contentsPanel());
    QVERIFY(contents && contents->isVisible());
    QVERIFY2(!frameOf(*contents).intersects(frameOf(*pose)),
             qPrintable(QString("Contents Control at (%1, %2) over Pose Control at (%3, %4)")
                            .arg(frameOf(*contents).x())
                            .arg(frameOf(*contents).y())
                            .arg(frameOf(*pose).x())
                            .arg(frameOf(*pose).y())));
    checkPanelsApart(motion, pose);

    // A picture of the two panels as placed, for a person to look at.
    QTest::qWait(200);
    QVERIFY(saveTestPicture(pictureOfWindows({&frame, motion, pose}), "panels_placed.png"));
}

QTEST_MAIN(PanelPlacementTest)
#include "panel_placement_test.moc"
