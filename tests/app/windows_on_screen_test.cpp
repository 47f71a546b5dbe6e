// Every window the program opens, on a screen of 1280 by 1024 and one of 1024 by 768, with the
// main window where a window manager may put it: the three panels hide no title bar nor the
// main window's menu bar and tool bar, and each window (Pose Capture, the boxes of the content
// preview and of every panel, Contents Property, the interval and input dialogs, the progress
// window, the compressor chooser, the second robot's dialog, About) lies wholly inside the
// screen when it opens.
//
// Each run has an X server of its own (the build runs it on each desktop of
// tarvik_ui_test_on_every_desktop), since the test looks at the whole screen.
#include "app/CMainFrame.h"
#include "app/CSplashWindow.h"
#include "app/CTarvikApp.h"
#include "link/CPoseCaptureDlg.h"
#include "motion/EditedFlags.h"
#include "panels/CProgressDialog.h"
#include "panels/rkContentsDialog.h"
#include "panels/rkMotionDialog.h"
#include "panels/rkPoseDialog.h"
#include "platform/QtPrompter.h"
#include "support/MainFrameWindows.h"
#include "support/MemorySettings.h"
#include "support/ProgramWindows.h"
#include "support/WindowFrames.h"
#include "support/WindowPictures.h"
#include "view/CTarvikView.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The picture of `window` where it lies under `part` of the screen, as the screen shows it:
// the share of its pixels the screen shows as the window draws them. `part` lies inside the
// window's own rectangle: the window draws nothing of the frame around it.
double shareShownOnTop(QWidget& window, const QRect& part) {
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage onScreen = window.screen()
                                ->grabWindow(0, part.x(), part.y(), part.width(), part.height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    const QPoint origin = part.topLeft() - window.geometry().topLeft();
    int same = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            if (onScreen.pixel(x, y) == drawn.pixel(origin.x() + x, origin.y() + y))
                ++same;
    return part.isEmpty() ? 0.0 : double(same) / (part.width() * part.height());
}

// Keeps events of one kind from a window while it lives.
class HeldBack : public QObject {
public:
    HeldBack(QObject& window, QEvent::Type type) : window_(&window), type_(type) {
        window.installEventFilter(this);
    }
    ~HeldBack() override {
        if (window_)
            window_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == type_; }

private:
    QPointer<QObject> window_;
    QEvent::Type type_;
};

} // namespace

class WindowsOnScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void panelsHideNoTitleBarNorTheMenu_data() { mainWindowPlaces(); }
    void panelsHideNoTitleBarNorTheMenu();
    void everyWindowOpensInsideTheScreen_data() { mainWindowPlaces(); }
    void everyWindowOpensInsideTheScreen();
    void theSplashStaysOverThePanelsPlacedWhileItShows();
    void aBoxOpenAtStartStaysOverThePanelsPlacedUnderIt();

private:
    void mainWindowPlaces();
    // Opens the main window at `at` and waits for its panels' first places.
    void openAt(QPoint at, QSize size = {440, 480});
    void expectInside(const QString& name, const QRect& frame);
    std::vector<QWidget*> panels() const;

    QRect area;
    MemorySettings settings;
    std::unique_ptr<BoxesShownFilesPicked> prompter;
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<QTemporaryDir> folder;
    QStringList outside;
};

void WindowsOnScreenTest::init() {
    area = QGuiApplication::primaryScreen()->availableGeometry();
    settings.values.clear();
    settings.setInt("4000MOTION_ROOT", "UseMOTION_ROOT", 0);
    prompter = std::make_unique<BoxesShownFilesPicked>();
    folder = std::make_unique<QTemporaryDir>();
    outside.clear();
}

void WindowsOnScreenTest::cleanup() {
    frame.reset();
    prompter.reset();
    folder.reset();
}

// The main window is 440 by 480 inside its frame: in the top left corner, as a first start has
// it, in the bottom right corner, where a window manager put it on the small screen, and at the
// right edge 150 down, where on the small screen Motion Control fits neither above nor below it.
void WindowsOnScreenTest::mainWindowPlaces() {
    QTest::addColumn<QPoint>("at");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize frame = QSize(440, 480).grownBy(desktopFrameMargins());
    QTest::newRow("top left") << screen.topLeft();
    QTest::newRow("bottom right") << QPoint(screen.right() + 1 - frame.width(),
                                            screen.bottom() + 1 - frame.height());
    QTest::newRow("right edge") << QPoint(screen.right() + 1 - frame.width(), screen.top() + 150);
}

void WindowsOnScreenTest::openAt(QPoint at, QSize size) {
    frame = openFramedAt(settings, *prompter, at, size);
    QVERIFY(frame);
    QCOMPARE(frameOf(*frame).topLeft(), at);
}

std::vector<QWidget*> WindowsOnScreenTest::panels() const {
    return panelsOf(*frame);
}

void WindowsOnScreenTest::expectInside(const QString& name, const QRect& frame) {
    if (frame.isEmpty())
        outside << name + " did not open";
    else if (!area.contains(frame))
        outside << name + " at " + shown(frame);
}

void WindowsOnScreenTest::panelsHideNoTitleBarNorTheMenu() {
    QFETCH(QPoint, at);
    openAt(at);
    const std::vector<QWidget*> each = panels();
    for (QWidget* panel : each)
        expectInside(panel->windowTitle(), frameOf(*panel));
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join("; ")));

    // Every title bar and the main window's menu bar and tool bar stay in sight: in the bottom
    // right corner of the small screen there is no room to keep them all clear.
    const QStringList hidden =
        partsHiddenOnScreen(*frame, {frame.get()}, area, Cover::LessThanHalf);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join("; ")));

    // The screen as placed, for a person to look at: the test's own, nobody else's windows.
    QTest::qWait(100);
    const QString name = QString("panels_%1x%2_%3.png")
                             .arg(area.width())
                             .arg(area.height())
                             .arg(QString(QTest::currentDataTag()).replace(' ', '_'));
    QVERIFY(saveTestPicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), name));
}

void WindowsOnScreenTest::everyWindowOpensInsideTheScreen() {
    QFETCH(QPoint, at);
    openAt(at);
    CTarvikView* view = frame->view();
    rkMotionDialog* motion = view->motionDialog();
    rkPoseDialog* pose = view->poseDialog();
    auto* contents = dynamic_cast<rkContentsDialog*>(view->contentsPanel());

    // A message box over each window, raised by a press on it.
    const auto boxOver = [&](QWidget* window, const QString& name) {
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(2, 2));
        expectInside("a box over " + name, frameOfModal([&] {
                         prompter->message("Check OK!", MessageIcon::Information);
                     }));
    };
    boxOver(frame.get(), "the main window");
    for (QWidget* panel : panels())
        boxOver(panel, panel->windowTitle());

    // Pose Capture beside Pose Control, and a box over it.
    QTest::mouseClick(pose->button("Pose Capture"), Qt::LeftButton);
    CPoseCaptureDlg* capture = pose->poseCaptureDialog();
    QVERIFY(capture);
    QVERIFY(waitForFrame(*capture));
    expectInside("Pose Capture", frameOf(*capture));
    boxOver(capture, "Pose Capture");
    QTest::mouseClick(capture->button("Close"), Qt::LeftButton);

    // The content preview before anything was made: its box over Contents Control.
    QComboBox* chooser = contents->previewChooser();
    QTest::mouseClick(chooser->lineEdit(), Qt::LeftButton);
    chooser->lineEdit()->setText("1");
    expectInside("the preview's box",
                 frameOfModal([&] { QTest::keyClick(contents->focusWidget(), Qt::Key_Return); }));
    expectInside("Contents Property", frameOfModal([&] { contents->button("Property")->click(); }));

    // A motion of two keyframes: the interval dialog of a third, Change Speed's input dialog,
    // the progress window of the spline build.
    PoseEdited = 0;
    MotionEdited = 0;
    QVERIFY(addKeyframes(*motion, *prompter, *folder, 2));
    expectInside("the interval dialog",
                 frameOfModal([&] { motion->button("Add   Pose")->click(); }));
    prompter->files.clear();
    motion->button("Linear")->click();
    QVERIFY(motion->button("Change Speed")->isEnabled());
    expectInside("Change Speed's input dialog",
                 frameOfModal([&] { motion->button("Change Speed")->click(); }));
    QRect progress;
    // Looked at from the build's own wait for messages, which holds the build until then.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<CProgressDialog*>(window) && window->isVisible() &&
                waitForFrame(*window))
                progress = frameOf(*window);
    });
    motion->button("Spline")->click();
    expectInside("the progress window", progress);

    // The compressor chooser of Save Motion Movie, once the motion is saved, the second
    // robot's dialog, About.
    PoseEdited = 0;
    prompter->files.push_back(folder->filePath("motion.kfm").toStdString());
    frame->command(Command::SaveKfm)->trigger();
    QVERIFY(frame->command(Command::SaveMotionMovie)->isEnabled());
    prompter->files.push_back(folder->filePath("movie.avi").toStdString());
    expectInside("the compressor chooser",
                 frameOfModal([&] { frame->command(Command::SaveMotionMovie)->trigger(); }));
    // The second robot's place is asked while the twin shows.
    if (!frame->command(Command::Set2ndKoru)->isEnabled())
        frame->command(Command::TwinKorus)->trigger();
    expectInside("the second robot's dialog",
                 frameOfModal([&] { frame->command(Command::Set2ndKoru)->trigger(); }));
    expectInside("About", frameOfModal([&] { frame->command(Command::About)->trigger(); }));

    QVERIFY2(outside.isEmpty(), qPrintable("outside " + shown(area) + ": " + outside.join("; ")));
}

// At start the splash shows over the main window before the panels are made and placed. Over
// a main window as large as the screen a panel meets it; the splash's picture shows there.
void WindowsOnScreenTest::theSplashStaysOverThePanelsPlacedWhileItShows() {
    frame = std::make_unique<CMainFrame>(settings, *prompter, TARVIK_DATA_DIR);
    frame->resize(area.size().shrunkBy(desktopFrameMargins()));
    QSignalSpy placed(frame->view(), &CTarvikView::panelsPlaced);
    // As the program starts: the main window shows, then the splash over it.
    frame->show();
    frame->move(area.topLeft());
    CSplashWindow::EnableSplash(true);
    CSplashWindow::ShowSplash(frame.get());
    CSplashWindow* splash = CSplashWindow::current();
    QVERIFY(splash);
    // However slowly the machine runs, the splash stays until it is looked at.
    HeldBack splashTimer(*splash, QEvent::Timer);
    QVERIFY(placed.wait(10000) || placed.count() > 0);
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QRect met;
    for (QWidget* panel : panels()) {
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        met |= frameOf(*panel) & splash->geometry();
    }
    QVERIFY2(!met.isEmpty(), "no panel meets the splash");
    // Each panel draws itself now: a panel above the splash then shows over it, one below it
    // is hidden there.
    const auto splashShown = [&] {
        for (QWidget* panel : panels())
            panel->repaint();
        return shareShownOnTop(*splash, met);
    };
    QTRY_VERIFY2(splashShown() > 0.95, qPrintable("a panel covers the splash at " + shown(met)));
    delete splash;
}

// A file named on the command line that can't be opened gives its box before the panels are
// placed; the box, which holds the program until it is answered, must not end up under them.
void WindowsOnScreenTest::aBoxOpenAtStartStaysOverThePanelsPlacedUnderIt() {
    frame = std::make_unique<CMainFrame>(settings, *prompter, TARVIK_DATA_DIR);
    frame->resize(area.size().shrunkBy(desktopFrameMargins()));
    QSignalSpy placed(frame->view(), &CTarvikView::panelsPlaced);
    QVERIFY(showFramedAt(*frame, area.topLeft()));
    QRect met;
    double boxShown = 0;
    QElapsedTimer waited;
    waited.start();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        bool panelsUp = placed.count() > 0;
        for (QWidget* panel : panels())
            panelsUp = panelsUp && panel->windowHandle() && panel->windowHandle()->isExposed();
        if (panelsUp) {
            met = {};
            for (QWidget* panel : panels()) {
                met |= frameOf(*panel) & box->geometry();
                panel->repaint();
            }
            box->repaint();
            boxShown = met.isEmpty() ? 0 : shareShownOnTop(*box, met);
        }
        if ((panelsUp && boxShown > 0.95) || waited.elapsed() > 10000)
            box->done(QMessageBox::Ok);
    });
    look.start(50);
    frame->OpenNamedFile(folder->filePath("missing.pse").toStdString());
    QVERIFY2(!met.isEmpty(), "no panel meets the box");
    QVERIFY2(boxShown > 0.95, qPrintable("a panel covers the box at " + shown(met)));
}

int main(int argc, char** argv) {
    CTarvikApp app(argc, argv);
    WindowsOnScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "windows_on_screen_test.moc"
