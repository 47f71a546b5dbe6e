#include "support/WindowFrames.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Window managers wait far less than this to frame a window, however loaded the machine.
constexpr int FrameLimitMilliseconds = 20000;

bool askWindowManager() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const char* name = "_NET_SUPPORTING_WM_CHECK";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name),
                              nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> check(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    return check && xcb_get_property_value_length(check.get()) == 4;
}

bool hasFrame(const QWidget& window) {
    const Qt::WindowFlags flags = window.windowFlags();
    const Qt::WindowType type = window.windowType();
    return !(flags & Qt::FramelessWindowHint) && type != Qt::Popup && type != Qt::ToolTip &&
           type != Qt::SplashScreen;
}

} // namespace

bool windowManagerRuns() {
    static const bool runs = askWindowManager();
    return runs;
}

bool waitForFrame(QWidget& window) {
    if (!QTest::qWaitForWindowExposed(&window, FrameLimitMilliseconds))
        return false;
    if (!windowManagerRuns() || !hasFrame(window))
        return true;
    return QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); },
                           FrameLimitMilliseconds);
}

bool showFramedAt(QWidget& window, QPoint at) {
    if (windowManagerRuns()) {
        window.move(at);
        window.show();
    } else {
        window.show();
        window.move(at);
    }
    if (!waitForFrame(window))
        return false;
    return QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == at; },
                           FrameLimitMilliseconds);
}

int titleBarHeight(const QWidget& window) {
    return window.geometry().top() - window.frameGeometry().top();
}
