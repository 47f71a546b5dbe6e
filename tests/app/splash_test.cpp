// The splash goes at the first key or mouse press, which nobody else sees, or by itself
// after 1,550 ms; mouse moves and key releases pass it by.
#include "app/CSplashWindow.h"
#include "app/CTarvikApp.h"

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
