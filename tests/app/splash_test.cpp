// The splash goes at the first key or mouse press, which nobody else sees, or by itself
// after 1,550 ms; mouse moves and key releases pass it by.
#include "app/CSplashWindow.h"
#include "app/CTarvikApp.h"
#include "support/WindowFrames.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest>

namespace {

class CountingWidget : public QWidget {
public:
    int presses = 0;
    int moves = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

} // namespace

class SplashTest : public QObject {
    Q_OBJECT
private slots:
    void init() { CSplashWindow::EnableSplash(true); }
    void cleanup() {
        if (CSplashWindow* splash = CSplashWindow::current())
            delete splash;
    }

    void keyPressClosesTheSplashAndIsSwallowed() {
        CountingWidget owner;
        owner.resize(200, 200);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        CSplashWindow::ShowSplash(&owner);
        QVERIFY(CSplashWindow::current());
        QTest::keyPress(&owner, Qt::Key_A);
        QVERIFY(!CSplashWindow::current());
        QCOMPARE(owner.keys, 0);
        QTest::keyPress(&owner, Qt::Key_A);
        QCOMPARE(owner.keys, 1);
    }

    void mouseMovePassesAndAClickClosesIt() {
        CountingWidget owner;
        owner.setMouseTracking(true);
        owner.resize(200, 200);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        CSplashWindow::ShowSplash(&owner);
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&owner, &move);
        QCOMPARE(owner.moves, 1);
        QVERIFY(CSplashWindow::current());
        QTest::mousePress(&owner, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(!CSplashWindow::current());
        QCOMPARE(owner.presses, 0);
    }

    void goesByItselfAfterItsTime() {
        QWidget owner;
        owner.show();
        QElapsedTimer timer;
        timer.start();
        CSplashWindow::ShowSplash(&owner);
        QVERIFY(CSplashWindow::current());
        QTRY_VERIFY_WITH_TIMEOUT(!CSplashWindow::current(), 3000);
        QVERIFY(timer.elapsed() >= 1500);
    }

    // A window manager places the main window as it shows, after the splash came; the splash is
    // centred on the owner's frame there.
    void centredOnTheOwnersFinalPlaceInsideTheScreen_data() {
        QTest::addColumn<QPoint>("placed");
        QTest::addColumn<QPoint>("splashAt");
        // The splash is 360 by 220, the owner 440 by 540 inside a frame of `margins`:
        // (440 - 360) / 2 = 40 and (540 - 220) / 2 = 160 from the frame's corner, and half of
        // the frame's thickness on each side; the screen keeps it left of 1280 - 360 = 920 and
        // above 1024 - 220 = 804.
        const QMargins margins = desktopFrameMargins();
        const QPoint halfFrame((margins.left() + margins.right()) / 2,
                               (margins.top() + margins.bottom()) / 2);
        QTest::newRow("centred") << QPoint(600, 400) << QPoint(640, 560) + halfFrame;
        QTest::newRow("kept on the screen") << QPoint(1000, 700) << QPoint(920, 804);
    }
    void centredOnTheOwnersFinalPlaceInsideTheScreen() {
        QFETCH(QPoint, placed);
        QFETCH(QPoint, splashAt);
        QWidget owner;
        owner.resize(440, 540);
        // A window manager honours a place asked for before the window shows; a bare server
        // has the test move it after, as a window manager would.
        if (windowManagerRuns())
            owner.move(placed);
        owner.show();
        CSplashWindow::ShowSplash(&owner);
        if (!windowManagerRuns())
            owner.move(placed);
        QVERIFY(waitForFrame(owner));
        QCOMPARE(frameOf(owner).topLeft(), placed);
        QVERIFY(CSplashWindow::current());
        QCOMPARE(CSplashWindow::current()->size(), QSize(360, 220));
        const auto splashPosition = [] {
            const CSplashWindow* splash = CSplashWindow::current();
            return splash ? splash->pos() : QPoint(-1, -1);
        };
        QTRY_COMPARE(splashPosition(), splashAt);
    }

    void disabledSplashShowsNothing() {
        CSplashWindow::EnableSplash(false);
        QWidget owner;
        CSplashWindow::ShowSplash(&owner);
        QVERIFY(!CSplashWindow::current());
    }
};

int main(int argc, char** argv) {
    CTarvikApp app(argc, argv);
    SplashTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "splash_test.moc"
