// Where each window of the program goes, measured by the frame the window manager gives it: a
// box centred on the window that asked, also the one a file named at start gives before the
// window manager has placed the main window; Pose Capture beside Pose Control; a panel closed
// at start and shown later from the Window menu placed by the rule of the start, inside the
// usable area; the panels kept where they are while only the camera moves; the box of Connect
// without a robot's address wide enough for its text.
//
// Each run has an X server of its own (the build runs it on each desktop of
// tarvik_ui_test_on_every_desktop), since the test looks at the whole screen.
#include "app/CMainFrame.h"
#include "app/CTarvikApp.h"
#include "link/CPoseCaptureDlg.h"
#include "panels/rkContentsDialog.h"
#include "panels/rkMotionDialog.h"
#include "panels/rkPoseDialog.h"
#include "support/MemorySettings.h"
#include "support/ProgramWindows.h"
#include "support/WindowFrames.h"
#include "view/CTarvikView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// However loaded the machine, a box shows and settles well within this.
constexpr int BoxLimitMilliseconds = 20000;

// A box as the user sees it once it has settled on the screen.
struct SeenBox {
    QRect frame;
    QStringList cutLines;
    bool settled = false;
};

// Runs `open`, which makes the program show one box, now or from a queued call; the box is
// looked at once it has settled on the screen and `ready` says so, then answered.
SeenBox lookAtBox(const std::function<void()>& open,
                  const std::function<bool(const QRect&)>& ready = {}) {
    SeenBox seen;
    bool answered = false;
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.settled = isFramed(*box) && (!ready || ready(frameOf(*box)));
        if (!seen.settled && waited.elapsed() < BoxLimitMilliseconds)
            return;
        seen.frame = frameOf(*box);
        if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
            for (const QString& line : label->text().split('\n'))
                if (label->fontMetrics().horizontalAdvance(line) > label->contentsRect().width())
                    seen.cutLines << line;
        box->done(QMessageBox::No);
        answered = true;
    });
    look.start(20);
    open();
    if (!QTest::qWaitFor([&] { return answered; }, BoxLimitMilliseconds + 5000))
        seen.settled = false;
    return seen;
}

void sendMouse(QWidget* view, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

void turnTheWheel(QWidget* view, int notches) {
    for (int notch = 0; notch < notches; ++notch) {
        QWheelEvent forward(QPointF(100, 100), QPointF(view->mapToGlobal(QPoint(100, 100))),
                            QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                            Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &forward);
    }
}

} // namespace

class WindowPlacesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aBoxOpensCentredOnTheWindowThatAsked_data() { mainWindowPlaces(); }
    void aBoxOpensCentredOnTheWindowThatAsked();
    void aBoxOpenedAtStartIsCentredOnTheMainWindowAsPlaced();
    void poseCaptureOpensBesidePoseControl_data();
    void poseCaptureOpensBesidePoseControl();
    void aPanelShownLaterIsPlacedAsAtStart_data();
    void aPanelShownLaterIsPlacedAsAtStart();
    void thePanelsStayWhileOnlyTheCameraMoves();
    void theBoxOfConnectWithoutAnAddressShowsItsWholeText();

private:
    void mainWindowPlaces();
    // Opens the main window with its frame at `at` and waits for the panels shown at start.
    void openAt(QPoint at);
    std::vector<QWidget*> panels() const;
    // The box a press on `window` raises, centred on its frame.
    void expectBoxCentredOn(QWidget& window);
    // Shows a panel by a click on the Window menu, then one on its item.
    void chooseFromTheWindowMenu(const QString& item);

    QRect area;
    MemorySettings settings;
    std::unique_ptr<BoxesShownFilesPicked> prompter;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<QTemporaryDir> folder;
};

void WindowPlacesTest::init() {
    area = QGuiApplication::primaryScreen()->availableGeometry();
    settings.values.clear();
    settings.setInt("4000MOTION_ROOT", "UseMOTION_ROOT", 0);
    prompter = std::make_unique<BoxesShownFilesPicked>();
    folder = std::make_unique<QTemporaryDir>();
}

void WindowPlacesTest::cleanup() {
    frame.reset();
    prompter.reset();
    folder.reset();
}

// The main window, 440 by 480 inside its frame, in the top left corner, the bottom left one,
// the bottom right one, and at the right edge 150 down.
void WindowPlacesTest::mainWindowPlaces() {
    QTest::addColumn<QPoint>("at");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = QSize(440, 480).grownBy(desktopFrameMargins());
    const int right = screen.right() + 1 - size.width();
    const int bottom = screen.bottom() + 1 - size.height();
    QTest::newRow("top left") << screen.topLeft();
    QTest::newRow("bottom left") << QPoint(screen.left(), bottom);
    QTest::newRow("bottom right") << QPoint(right, bottom);
    QTest::newRow("right edge") << QPoint(right, screen.top() + 150);
}

void WindowPlacesTest::openAt(QPoint at) {
    frame = openFramedAt(settings, *prompter, at);
    QVERIFY(frame);
}

std::vector<QWidget*> WindowPlacesTest::panels() const {
    return panelsOf(*frame);
}

void WindowPlacesTest::expectBoxCentredOn(QWidget& window) {
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(2, 2));
    const QRect asker = frameOf(window);
    const SeenBox box =
        lookAtBox([&] { prompter->message("Check OK!", MessageIcon::Information); });
    QVERIFY2(box.settled, qPrintable("the box over " + window.windowTitle() + " never settled"));
    const QPoint centred = centredOn(asker, box.frame.size(), area);
    QVERIFY2(nearlyAt(box.frame.topLeft(), centred),
             qPrintable(QString("the box over %1 %2 is at %3, not centred at (%4, %5)")
                            .arg(window.windowTitle(), shown(asker), shown(box.frame))
                            .arg(centred.x())
                            .arg(centred.y())));
}

void WindowPlacesTest::chooseFromTheWindowMenu(const QString& item) {
    QVERIFY2(chooseFromMenu(*frame, "Window(&W)", item), qPrintable(item));
}

void WindowPlacesTest::aBoxOpensCentredOnTheWindowThatAsked() {
    QFETCH(QPoint, at);
    openAt(at);
    expectBoxCentredOn(*frame);
    for (QWidget* panel : panels())
        expectBoxCentredOn(*panel);

    rkPoseDialog* pose = frame->view()->poseDialog();
    QTest::mouseClick(pose->button("Pose Capture"), Qt::LeftButton);
    CPoseCaptureDlg* capture = pose->poseCaptureDialog();
    QVERIFY(capture);
    QVERIFY(waitForFrame(*capture));
    expectBoxCentredOn(*capture);
    QTest::mouseClick(capture->button("Close"), Qt::LeftButton);
}

// A pose file named on the command line that is not there: its box comes at once, before the
// window manager has placed the main window, which the program shows without asking a place.
void WindowPlacesTest::aBoxOpenedAtStartIsCentredOnTheMainWindowAsPlaced() {
    frame = std::make_unique<CMainFrame>(settings, *prompter, TARVIK_DATA_DIR);
    prompter->boxes.setParent(frame.get());
    frame->show();
    // The window manager's place comes while the box shows; the box must follow it.
    const auto centredOnTheMainWindow = [&](const QRect& box) {
        return isFramed(*frame) &&
               nearlyAt(box.topLeft(), centredOn(frameOf(*frame), box.size(), area));
    };
    const SeenBox box = lookAtBox(
        [&] { frame->OpenNamedFile(folder->filePath("Tarvik missing.pse").toStdString()); },
        centredOnTheMainWindow);
    const QRect main = frameOf(*frame);
    QVERIFY2(
        box.settled,
        qPrintable(
            QString("the box is at %1, the main window at %2").arg(shown(box.frame), shown(main))));
}

// The main window in the bottom left corner, the other panels where the start put them, and
// Pose Control moved by hand: Pose Capture opens with its frame's left edge at Pose Control's
// right edge and its top at Pose Control's top where that place is inside the usable area and
// free, else inside it.
void WindowPlacesTest::poseCaptureOpensBesidePoseControl_data() {
    QTest::addColumn<QString>("corner");
    QTest::newRow("top left") << "top left";
    QTest::newRow("top right") << "top right";
    QTest::newRow("bottom right") << "bottom right";
    QTest::newRow("centre") << "centre";
}

void WindowPlacesTest::poseCaptureOpensBesidePoseControl() {
    QFETCH(QString, corner);
    const QSize mainSize = QSize(440, 480).grownBy(desktopFrameMargins());
    openAt({area.left(), area.bottom() + 1 - mainSize.height()});
    rkPoseDialog* pose = frame->view()->poseDialog();
    const QSize poseSize = frameOf(*pose).size();
    const QPoint to =
        corner == "top left"    ? area.topLeft()
        : corner == "top right" ? QPoint(area.right() + 1 - poseSize.width(), area.top())
        : corner == "centre"
            ? area.center() - QPoint(poseSize.width() / 2, poseSize.height() / 2)
            : area.bottomRight() + QPoint(1, 1) - QPoint(poseSize.width(), poseSize.height());
    QVERIFY(moveFrameByHand(*pose, to));

    QTest::mouseClick(pose->button("Pose Capture"), Qt::LeftButton);
    CPoseCaptureDlg* capture = pose->poseCaptureDialog();
    QVERIFY(capture);
    QVERIFY(waitForFrame(*capture));
    const QRect placed = frameOf(*capture);
    QVERIFY2(area.contains(placed), qPrintable("Pose Capture at " + shown(placed)));

    const QRect owner = frameOf(*pose);
    const QRect main = frameOf(*frame);
    const QRect beside(owner.right() + 1, owner.top(), placed.width(), placed.height());
    bool free = area.contains(beside) && !beside.intersects(main);
    for (QWidget* panel : panels())
        free = free && !(panel->isVisible() && beside.intersects(frameOf(*panel)));
    if (free)
        QCOMPARE(placed.topLeft(), beside.topLeft());
    QTest::mouseClick(capture->button("Close"), Qt::LeftButton);
}

// Every panel closed at start ("Dialog" settings 0), then each chosen from the Window menu:
// with the main window where it opened, or moved there with "Move Windows Together" on, which
// places the hidden panels too.
void WindowPlacesTest::aPanelShownLaterIsPlacedAsAtStart_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("movedTogether");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = QSize(440, 480).grownBy(desktopFrameMargins());
    const QPoint bottomRight(screen.right() + 1 - size.width(),
                             screen.bottom() + 1 - size.height());
    QTest::newRow("top left") << screen.topLeft() << false;
    QTest::newRow("bottom right") << bottomRight << false;
    QTest::newRow("right edge") << QPoint(bottomRight.x(), screen.top() + 150) << false;
    QTest::newRow("moved together to the bottom right") << bottomRight << true;
    QTest::newRow("moved together to the top right")
        << QPoint(bottomRight.x(), screen.top()) << true;
}

void WindowPlacesTest::aPanelShownLaterIsPlacedAsAtStart() {
    QFETCH(QPoint, at);
    QFETCH(bool, movedTogether);
    for (const char* key : {"ViewMotionDialog", "ViewPoseDialog", "ViewContentsDialog"})
        settings.setInt("Dialog", key, 0);
    settings.setInt("PREVIEW", "MoveWithDialogs", movedTogether ? 1 : 0);
    openAt(movedTogether ? area.topLeft() : at);
    if (movedTogether)
        QVERIFY(moveFrameByHand(*frame, at));
    for (QWidget* panel : panels())
        QVERIFY(!panel->isVisible());

    const std::vector<QWidget*> each = panels();
    const char* const items[] = {"Motion Control(&M)", "Pose Control(&P)", "Contents Control(&C)"};
    for (std::size_t i = 0; i < each.size(); ++i) {
        chooseFromTheWindowMenu(items[i]);
        QVERIFY2(waitForFrame(*each[i]), qPrintable(each[i]->windowTitle()));
    }
    // Every title bar and the main window's menu bar and tool bar stay in sight: shown one by
    // one, a panel can't move those shown before it, and on the small screen they leave it no
    // room to keep them all clear.
    const QStringList hidden =
        partsHiddenOnScreen(*frame, {frame.get()}, area, Cover::LessThanHalf);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join("; ")));
}

// "Move Windows Together" on and Pose Control moved by hand; an orbit and 150 notches of the
// wheel leave the camera's text on two lines of the status line: neither the view's size nor
// any panel's place changes.
void WindowPlacesTest::thePanelsStayWhileOnlyTheCameraMoves() {
    settings.setInt("PREVIEW", "MoveWithDialogs", 1);
    openAt(area.topLeft());
    rkPoseDialog* pose = frame->view()->poseDialog();
    const QSize poseSize = frameOf(*pose).size();
    QVERIFY(moveFrameByHand(*pose, area.bottomRight() + QPoint(1, 1) -
                                       QPoint(poseSize.width(), poseSize.height())));
    CTarvikView* view = frame->view();
    const QSize viewSize = view->size();
    std::vector<QRect> places;
    for (QWidget* panel : panels())
        places.push_back(frameOf(*panel));

    // Two hundred steps of 100 pixels right and 50 up, 0.6 degrees a pixel: -60 and 30 degrees
    // a step, each exact in single precision.
    sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {200, 200});
    for (int step = 1; step <= 200; ++step)
        sendMouse(view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
                  {200 + 100 * step, 200 - 50 * step});
    sendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {20200, -9800});
    // A notch moves the eye 1 nearer: 10 - 150.
    turnTheWheel(view, 150);
    QCOMPARE(frame->statusText(),
             QString("Eye x:0.0000 y:0.3000 z:-140.0000  Rot x:-12000.0000 y:6000.0000"));
    QLabel* pane = nullptr;
    for (QLabel* each : frame->statusBar()->findChildren<QLabel*>())
        if (QString(each->text()).replace('\n', ' ').simplified() ==
            frame->statusText().simplified())
            pane = each;
    QVERIFY2(pane, "no pane shows the camera's text");
    QVERIFY2(pane->fontMetrics().horizontalAdvance(frame->statusText()) >
                 pane->contentsRect().width(),
             qPrintable(QString("the camera's text, %1 pixels, fits the pane's %2")
                            .arg(pane->fontMetrics().horizontalAdvance(frame->statusText()))
                            .arg(pane->contentsRect().width())));

    // The text is shown whole on its lines; what that asked of the window's layout is done.
    QTRY_VERIFY(pane->text().contains('\n') &&
                pane->contentsRect().height() >= 2 * pane->fontMetrics().height());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(view->size(), viewSize);
    for (std::size_t i = 0; i < places.size(); ++i) {
        QVERIFY(waitForFrame(*panels()[i]));
        QCOMPARE(frameOf(*panels()[i]), places[i]);
    }
}

// Connect with the address of the settings' default, 0.0.0.0, one click after another: each box
// settles as wide as its text, centred on Contents Control.
void WindowPlacesTest::theBoxOfConnectWithoutAnAddressShowsItsWholeText() {
    openAt(area.topLeft());
    auto* contents = dynamic_cast<rkContentsDialog*>(frame->view()->contentsPanel());
    QVERIFY(contents);
    for (int click = 0; click < 8; ++click) {
        const QRect asker = frameOf(*contents);
        const SeenBox box =
            lookAtBox([&] { QTest::mouseClick(contents->button("Connect"), Qt::LeftButton); });
        QVERIFY2(box.settled, "the box never settled");
        QVERIFY2(box.cutLines.isEmpty(), qPrintable("cut: " + box.cutLines.join(" | ")));
        QVERIFY2(nearlyAt(box.frame.topLeft(), centredOn(asker, box.frame.size(), area)),
                 qPrintable(QString("the box at %1 is not centred on Contents Control at %2")
                                .arg(shown(box.frame), shown(asker))));
    }
}

int main(int argc, char** argv) {
    CTarvikApp app(argc, argv);
    WindowPlacesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_places_test.moc"
