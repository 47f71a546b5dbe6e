#pragma once
// The user of the program that a test starts in a child process, as a user starts it: reads
// each message box and presses Enter on it, at once or once the splash has gone by itself,
// then has the program tell what the test looks at (and do what the test does there), and once
// no box has come for a while again closes the main window. Boxes the program shows as it ends
// are read the same way.

#include "app/CSplashWindow.h"
#include "app/CTarvikApp.h"

#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <functional>

// Runs the program on `argc` and `argv` as its own main does; `tell` prints to the standard
// output what the test reads there after the printed boxes.
inline int runAsTheProgramsUser(int argc, char** argv, bool pressAtOnce,
                                const std::function<void(CTarvikApp&)>& tell) {
    CTarvikApp app(argc, argv);
    int quietTicks = 0;
    enum class Step { Starting, Told, Closed } step = Step::Starting;
    QMessageBox* seen = nullptr;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) {
            quietTicks = 0;
            if (box != seen) {
                seen = box;
                std::printf("message: %s\n", box->text().toUtf8().constData());
                std::fflush(stdout);
            }
            if (pressAtOnce || !CSplashWindow::current())
                QTest::keyClick(box, Qt::Key_Enter);
            return;
        }
        if (step == Step::Closed || CSplashWindow::current() || ++quietTicks < 10)
            return;
        quietTicks = 0;
        if (step == Step::Starting) {
            step = Step::Told;
            tell(app);
            std::fflush(stdout);
            return;
        }
        step = Step::Closed;
        app.mainFrame()->close();
    });
    user.start(50);
    if (!app.InitInstance())
        return 1;
    const int code = app.exec();
    app.ExitInstance();
    return code;
}
