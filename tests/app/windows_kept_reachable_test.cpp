// The windows as the user sees them, stacked as the window manager reports them: no window hides
// the title bar of a window under it, nor the main window's menu bar and tool bar, at start,
// after the main window moves or resizes with "Move Windows Together", with a panel shown later
// or shown again; hiding the tool bar docks the panels once; a panel closed by its close box
// stays closed at the next start; a box raised in the address dialog and the progress window of
// the spline build open over the window they came from.
//
// Each run has an X server of its own (the build runs it on each desktop of
// tarvik_ui_test_on_every_desktop), since the test looks at the whole screen.
#include "app/CMainFrame.h"
#include "app/CTarvikApp.h"
#include "motion/EditedFlags.h"
#include "panels/CProgressDialog.h"
#include "panels/rkContentsPropertyDialog.h"
#include "platform/IpAddressEdit.h"
#include "support/MemorySettings.h"
#include "support/ProgramWindows.h"
#include "support/WindowFrames.h"
#include "view/CTarvikView.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// However loaded the machine, a window settles well within this.
constexpr int SettleLimitMilliseconds = 20000;

class WindowsKeptReachableTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void theFirstStartLeavesEveryTitleBarAndTheMenuInSight();
    void theMainWindowNeverCoversItsPanels();
    void besideTheMonitorsEdgeThePanelsGoOnTheNext();
    void aPanelChosenFromTheWindowMenuComesToTheFront();
    void noWindowHidesATitleBarOrTheMenu_data();
    void noWindowHidesATitleBarOrTheMenu();
    void aPanelShownAgainOverTheMainWindowIsPlacedAgain();
    void hidingTheToolBarDocksThePanelsOnce();
    void aPanelClosedByItsCloseBoxStaysClosedAtTheNextStart();
    void aBoxRaisedInTheAddressDialogOpensOverIt();
    void theSplineProgressOpensOverMotionControl();

private:
    void openAt(QPoint at);
    std::vector<QWidget*> panels() const;
    // What the windows shown hide of one another: each title bar and the main window's menu
    // bar and tool bar, by the frames stacked above them.
    QStringList hiddenParts() const;
    // Waits until every panel shown has its frame where the program put it.
    void settle();
    void choose(const QString& menuName, const QString& item);

    QRect area;
    MemorySettings settings;
    std::unique_ptr<BoxesShownFilesPicked> prompter;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<QTemporaryDir> folder;
};

void WindowsKeptReachableTest::init() {
    area = QGuiApplication::primaryScreen()->availableGeometry();
    settings.values.clear();
    settings.setInt("4000MOTION_ROOT", "UseMOTION_ROOT", 0);
    prompter = std::make_unique<BoxesShownFilesPicked>();
    folder = std::make_unique<QTemporaryDir>();
}

void WindowsKeptReachableTest::cleanup() {
    frame.reset();
    prompter.reset();
    folder.reset();
}

void WindowsKeptReachableTest::openAt(QPoint at) {
    frame = openFramedAt(settings, *prompter, at);
    QVERIFY(frame);
}

std::vector<QWidget*> WindowsKeptReachableTest::panels() const {
    return panelsOf(*frame);
}

QStringList WindowsKeptReachableTest::hiddenParts() const {
    return partsHiddenOnScreen(*frame, {frame.get()}, area);
}

void WindowsKeptReachableTest::settle() {
    // The panels follow a move once the events of the move are taken.
    QTest::qWait(300);
    for (QWidget* panel : panels())
        if (panel->isVisible())
            QVERIFY2(waitForFrame(*panel), qPrintable(panel->windowTitle()));
    QTest::qWait(100);
}

void WindowsKeptReachableTest::choose(const QString& menuName, const QString& item) {
    QVERIFY2(chooseFromMenu(*frame, menuName, item), qPrintable(menuName + " " + item));
}

// The program started as a user starts it, nothing placed by the test, fresh settings: every
// title bar and the menu and tool bar stay in sight, each window lies inside the usable area,
// and where the screen has room the panels hide nothing of one another.
void WindowsKeptReachableTest::theFirstStartLeavesEveryTitleBarAndTheMenuInSight() {
    frame = openAsAtStart(settings, *prompter);
    QVERIFY(frame);
    settle();
    // From 1280 by 1024, less a desktop panel, there is room for all of them side by side; on a
    // smaller screen the panels must overlap (the rule of that is the placing's own test).
    const bool roomy = area.width() >= 1280 && area.height() >= 990;
    QStringList hidden = hiddenParts();
    if (roomy)
        hidden += panelsHiddenBeyond(*frame, {frame.get()}, 0.0);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join("; ")));
}

// A click in the 3-D view brings the main window to the front, and it is maximised and clicked
// again: the panels stay over it, every title bar in sight.
void WindowsKeptReachableTest::theMainWindowNeverCoversItsPanels() {
    if (!windowManagerRuns())
        QSKIP("without a window manager nothing raises a window clicked");
    frame = openAsAtStart(settings, *prompter);
    QVERIFY(frame);
    settle();
    for (const char* step : {"clicked", "maximised and clicked"}) {
        if (QString(step).startsWith("maximised"))
            QVERIFY(maximiseByHand(*frame));
        clickToFront(*frame);
        settle();
        const std::vector<QWidget*> stacked =
            bottomToTop({frame.get(), panels()[0], panels()[1], panels()[2]});
        QVERIFY2(stacked.front() == frame.get(),
                 qPrintable(QString("%1: the main window is over %2")
                                .arg(step, stacked.front()->windowTitle())));
        QStringList hidden;
        for (const QString& part : hiddenParts())
            if (part.contains("under Tarvik") || part.contains("under  - Tarvik"))
                hidden << part;
        QVERIFY2(hidden.isEmpty(), qPrintable(QString(step) + ": " + hidden.join("; ")));
    }
}

// Two monitors side by side; with "Move Windows Together" on, the main window resized by hand to
// 800 by 700 and moved to end 10 pixels short of the left monitor's right edge: the panels beside
// its view go on the right monitor, each wholly on one monitor, and hide nothing of the main window
// nor of one another.
void WindowsKeptReachableTest::besideTheMonitorsEdgeThePanelsGoOnTheNext() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        QSKIP("one monitor");
    settings.setInt("PREVIEW", "MoveWithDialogs", 1);
    frame = openAsAtStart(settings, *prompter);
    QVERIFY(frame);
    // So large that the left monitor has no room for two of the panels beside it.
    QVERIFY(resizeByHand(*frame, QSize(800, 700)));
    const QRect left = frame->screen()->availableGeometry();
    QVERIFY(moveFrameByHand(
        *frame, QPoint(left.right() + 1 - 10 - frameOf(*frame).width(), left.top() + 300)));
    settle();
    QStringList hidden = hiddenParts() + panelsHiddenBeyond(*frame, {frame.get()}, 0.0);
    for (QWidget* panel : panels()) {
        const QRect at = frameOf(*panel);
        if (std::none_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
                return screen->availableGeometry().contains(at);
            }))
            hidden << panel->windowTitle() + " across two monitors at " + shown(at);
        if (at.intersects(frameOf(*frame)))
            hidden << panel->windowTitle() + " over the main window at " + shown(at);
    }
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join("; ")));
}

// Pose Control moved by hand 100 rows below the top and closed by its Close button, Contents
// Control moved by hand to 50 rows above it, its title bar clear of Pose Control's place:
// chosen from the Window menu, Pose Control shows where it was, over Contents Control, the
// window the keys go to.
void WindowsKeptReachableTest::aPanelChosenFromTheWindowMenuComesToTheFront() {
    frame = openAsAtStart(settings, *prompter);
    QVERIFY(frame);
    settle();
    QWidget* pose = panels()[1];
    QWidget* contents = panels()[2];
    const QPoint poseAt(frameOf(*pose).left(), area.top() + 100);
    QVERIFY(moveFrameByHand(*pose, poseAt));
    QTest::mouseClick(frame->view()->poseDialog()->button("Close"), Qt::LeftButton);
    QVERIFY(moveFrameByHand(*contents, poseAt - QPoint(0, 50)));
    clickToFront(*contents);
    choose("Window(&W)", "Pose Control(&P)");
    settle();
    QVERIFY(frameOf(*pose).intersects(frameOf(*contents)));
    QCOMPARE(bottomToTop({pose, contents}).back(), pose);
    QTRY_COMPARE(QApplication::activeWindow(), pose);
}

// The main window opens in the top left corner of the usable area, as a window manager puts the
// first window; then, with "Move Windows Together" on, it is moved or resized by hand; or a
// panel closed at start is shown from the Window menu.
void WindowsKeptReachableTest::noWindowHidesATitleBarOrTheMenu_data() {
    QTest::addColumn<QString>("change");
    // Moved to (300, 300) on a screen of 768 rows, the main window leaves Motion Control room
    // above it; on a smaller one not.
    const bool roomAbove = QGuiApplication::primaryScreen()->availableGeometry().height() >= 768;
    for (const char* change :
         {"first start", "moved to (300, 200)", "moved to (300, 300)", "resized to 800 by 700",
          "Motion Control shown later", "Contents Control shown later"})
        if (roomAbove || !QString(change).contains("300, 300"))
            QTest::newRow(change) << QString(change);
}

void WindowsKeptReachableTest::noWindowHidesATitleBarOrTheMenu() {
    QFETCH(QString, change);
    const bool later = change.endsWith("shown later");
    const QString panel = change.section(' ', 0, 1);
    if (later)
        settings.setInt("Dialog",
                        panel == "Motion Control" ? "ViewMotionDialog" : "ViewContentsDialog", 0);
    settings.setInt("PREVIEW", "MoveWithDialogs", later ? 0 : 1);
    openAt(area.topLeft());
    if (change.startsWith("moved to")) {
        const int y = change.contains("200") ? 200 : 300;
        QVERIFY(moveFrameByHand(*frame, QPoint(300, y)));
    } else if (change.startsWith("resized")) {
        QVERIFY(resizeByHand(*frame, QSize(800, 700)));
    } else if (later) {
        choose("Window(&W)", panel + (panel == "Motion Control" ? "(&M)" : "(&C)"));
    }
    settle();
    // Moved to (300, 300) below 1000 rows, Pose Control fits neither above, below nor beside the
    // main window: it covers less than half of its bars; Motion Control, which fits above it,
    // nothing of them.
    const bool crowded = area.height() < 1000 && change.contains("300, 300");
    QStringList hidden = partsHiddenOnScreen(*frame, {frame.get()}, area,
                                             crowded ? Cover::LessThanHalf : Cover::None);
    if (crowded) {
        const QRect main = frameOf(*frame);
        const QRect titleAndBars(main.left(), main.top(), main.width(),
                                 frame->view()->mapToGlobal(QPoint(0, 0)).y() - main.top());
        if (frameOf(*panels()[0]).intersects(titleAndBars))
            hidden << "Motion Control " + shown(frameOf(*panels()[0])) +
                          " over the main window's title bar or bars " + shown(titleAndBars);
    }
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join("; ")));
}

// "Move Windows Together" off. Pose Control alone, moved by hand to the bottom right corner,
// closed and chosen again from the Window menu: it comes back where it was, not placed again.
// Motion Control alone, closed, the main window moved by hand to where it was, Motion Control
// chosen again: it keeps clear of the main window's title bar, menu bar and tool bar.
void WindowsKeptReachableTest::aPanelShownAgainOverTheMainWindowIsPlacedAgain() {
    openAt(area.topLeft());
    rkMotionDialog* motion = frame->view()->motionDialog();
    rkPoseDialog* pose = frame->view()->poseDialog();
    choose("Window(&W)", "Motion Control(&M)");
    choose("Window(&W)", "Contents Control(&C)");
    QVERIFY(!motion->isVisible());
    const QSize poseSize = frameOf(*pose).size();
    QVERIFY(moveFrameByHand(*pose, area.bottomRight() + QPoint(1, 1) -
                                       QPoint(poseSize.width(), poseSize.height())));
    const QRect poseWas = frameOf(*pose);
    QVERIFY(!poseWas.intersects(frameOf(*frame)));
    QTest::mouseClick(pose->button("Close"), Qt::LeftButton);
    QVERIFY(!pose->isVisible());
    choose("Window(&W)", "Pose Control(&P)");
    settle();
    // Not placed again. (A window manager that lets a window go leaves its client where the
    // frame's corner was: shown again, it may come back higher by its title bar.)
    const QPoint back = frameOf(*pose).topLeft() - poseWas.topLeft();
    QVERIFY2(std::abs(back.x()) <= desktopFrameMargins().left() &&
                 std::abs(back.y()) <= desktopFrameMargins().top(),
             qPrintable("Pose Control came back at " + shown(frameOf(*pose)) + ", not at " +
                        shown(poseWas)));
    QTest::mouseClick(pose->button("Close"), Qt::LeftButton);

    choose("Window(&W)", "Motion Control(&M)");
    settle();
    const QRect motionWas = frameOf(*motion);
    QTest::mouseClick(motion->button("Close"), Qt::LeftButton);
    QVERIFY(!motion->isVisible());
    const QSize mainSize = frameOf(*frame).size();
    const QPoint to(keptInside(motionWas.left(), mainSize.width(), area.left(), area.right()),
                    keptInside(motionWas.top(), mainSize.height(), area.top(), area.bottom()));
    QVERIFY(moveFrameByHand(*frame, to));
    choose("Window(&W)", "Motion Control(&M)");
    QVERIFY(motion->isVisible());
    settle();
    const QStringList hidden = hiddenParts();
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join("; ")));
}

// With "Move Windows Together" on, View > Tool Bar hides the tool bar: the view grows upwards,
// and the panels are docked to it once, where a dock of their own would leave them.
void WindowsKeptReachableTest::hidingTheToolBarDocksThePanelsOnce() {
    settings.setInt("PREVIEW", "MoveWithDialogs", 1);
    openAt(area.topLeft());
    CTarvikView* view = frame->view();
    const int viewTop = view->mapToGlobal(QPoint(0, 0)).y();
    QSignalSpy docked(view, &CTarvikView::panelsPlaced);
    choose("View(&V)", "Tool Bar(&T)");
    QTRY_VERIFY(view->mapToGlobal(QPoint(0, 0)).y() < viewTop);
    settle();
    QCOMPARE(docked.count(), 1);
    std::vector<QRect> places;
    for (QWidget* panel : panels())
        places.push_back(frameOf(*panel));
    view->DockPanels();
    settle();
    for (std::size_t i = 0; i < places.size(); ++i)
        QCOMPARE(frameOf(*panels()[i]), places[i]);
    const QStringList hidden = hiddenParts();
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join("; ")));
}

// Contents Control closed by its close box and Motion Control by its Close button: both stay
// closed when the program starts again with the settings kept; Pose Control opens.
void WindowsKeptReachableTest::aPanelClosedByItsCloseBoxStaysClosedAtTheNextStart() {
    openAt(area.topLeft());
    QWidget* contents = panels()[2];
    closeByItsBox(*contents);
    QTRY_VERIFY(!contents->isVisible());
    QTest::mouseClick(frame->view()->motionDialog()->button("Close"), Qt::LeftButton);
    QCOMPARE(settings.getInt("Dialog", "ViewContentsDialog", -1), 0);
    QCOMPARE(settings.getInt("Dialog", "ViewMotionDialog", -1), 0);
    frame.reset();

    openAt(area.topLeft());
    QVERIFY(!panels()[0]->isVisible());
    QVERIFY(panels()[1]->isVisible());
    QVERIFY(!panels()[2]->isVisible());
}

// Contents Control's Property opens the address dialog; 256 typed into the first field gives a
// box centred on that dialog.
void WindowsKeptReachableTest::aBoxRaisedInTheAddressDialogOpensOverIt() {
    openAt(area.topLeft());
    auto* contents = dynamic_cast<rkContentsDialog*>(frame->view()->contentsPanel());
    QVERIFY(contents);
    QRect dialogFrame, boxFrame;
    QString boxText;
    QElapsedTimer framed;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !isFramed(*box))
            return;
        // Once framed, the box is placed again with its own frame.
        if (!framed.isValid())
            framed.start();
        const bool centred =
            nearlyAt(frameOf(*box).topLeft(), centredOn(dialogFrame, frameOf(*box).size(), area));
        if (!centred && framed.elapsed() < SettleLimitMilliseconds)
            return;
        boxFrame = frameOf(*box);
        boxText = box->text();
        box->done(QMessageBox::Ok);
    });
    bool typed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<rkContentsPropertyDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(waitForFrame(*dialog));
        dialogFrame = frameOf(*dialog);
        look.start(20);
        QTest::mouseDClick(dialog->addressEdit()->field(0), Qt::LeftButton);
        for (const char key : std::string("256"))
            QTest::keyClick(dialog->focusWidget(), key);
        typed = true;
        dialog->reject();
    });
    QTest::mouseClick(contents->button("Property"), Qt::LeftButton);
    QVERIFY(typed);
    QVERIFY2(boxText.contains("256 is not a valid entry"), qPrintable(boxText));
    const QPoint centred = centredOn(dialogFrame, boxFrame.size(), area);
    QVERIFY2(nearlyAt(boxFrame.topLeft(), centred),
             qPrintable(QString("the box at %1 is not centred on the address dialog at %2")
                            .arg(shown(boxFrame), shown(dialogFrame))));
}

// A motion of two keyframes; Spline in Motion Control: its progress window opens centred on
// Motion Control, inside the usable area, where it first shows; a click on the main window
// leaves it over Motion Control and the main window.
void WindowsKeptReachableTest::theSplineProgressOpensOverMotionControl() {
    openAt(area.topLeft());
    rkMotionDialog* motion = frame->view()->motionDialog();
    PoseEdited = 0;
    MotionEdited = 0;
    QVERIFY(addKeyframes(*motion, *prompter, *folder, 2));
    QVERIFY(waitForFrame(*motion));
    const QRect owner = frameOf(*motion);
    QRect progress, firstShown;
    QString overIt;
    // Looked at from the build's own wait for messages, which holds the build until then.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<CProgressDialog*>(window) && window->isVisible() &&
                QTest::qWaitFor([&] { return isShownWithItsFrame(*window); },
                                SettleLimitMilliseconds)) {
                firstShown = frameOf(*window);
                QVERIFY(waitForFrame(*window));
                // Whether it got there is asked below.
                static_cast<void>(QTest::qWaitFor(
                    [&] {
                        return nearlyAt(frameOf(*window).topLeft(),
                                        centredOn(owner, frameOf(*window).size(), area));
                    },
                    SettleLimitMilliseconds));
                progress = frameOf(*window);
                clickToFront(*frame);
                if (QWidget* top = bottomToTop({frame.get(), motion, window}).back(); top != window)
                    overIt = top->windowTitle();
            }
    });
    QTest::mouseClick(motion->button("Spline"), Qt::LeftButton);
    QVERIFY2(!progress.isEmpty(), "no progress window");
    QVERIFY2(area.contains(progress), qPrintable(shown(progress)));
    QVERIFY2(nearlyAt(progress.topLeft(), centredOn(owner, progress.size(), area)),
             qPrintable(QString("the progress window at %1 is not centred on Motion Control at %2")
                            .arg(shown(progress), shown(owner))));
    QVERIFY2(nearlyAt(firstShown.topLeft(), progress.topLeft()),
             qPrintable(QString("the progress window showed at %1, then moved to %2")
                            .arg(shown(firstShown), shown(progress))));
    QVERIFY2(overIt.isEmpty(), qPrintable(overIt + " over the progress window"));
}

int main(int argc, char** argv) {
    CTarvikApp app(argc, argv);
    WindowsKeptReachableTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "windows_kept_reachable_test.moc"
