#include "platform/WindowPlacing.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

class WindowPlacingTest : public QObject {
    Q_OBJECT
private slots:
    void aWindowThatNeverShowsIsStillTakenAsPlaced() {
        // Made but never mapped, as a window started minimised or kept off the screen by its
        // window manager: the panels that wait for it must not wait for good.
        QWidget window;
        window.winId();
        QVERIFY(window.windowHandle());
        QVERIFY(!window.windowHandle()->isExposed());
        int calls = 0;
        callOnceWindowPlaced(window, &window, [&calls] { ++calls; });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
        QTest::qWait(100);
        QCOMPARE(calls, 1);
    }
};

QTEST_MAIN(WindowPlacingTest)
#include "window_placing_test.moc"
