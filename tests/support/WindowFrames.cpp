/*
 * Measures and drives windows on an X display through the Qt application's xcb connection. It
 * reads the properties a window manager posts on the root window and on each client window, and
 * asks the server directly where a client area lies. property() is the one reader the others
 * share; frameExtents, windowManagerRuns and bottomToTop build on it. The waiting helpers poll
 * these answers with QTest::qWaitFor for up to 20 seconds. The "by hand" actions send the client
 * messages a pager sends to the root window, and fall back to plain Qt calls when no window
 * manager runs. windowManagerRuns and desktopFrameMargins compute their answer once and keep it
 * for the rest of the process.
 */
#include "support/WindowFrames.h"

#include "platform/XcbAtom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Window managers take far less than this to frame a window, however loaded the machine.
constexpr int FrameLimitMilliseconds = 20000;

// xcb hands each reply back in memory the caller must release with free, so every reply is held in
// one of these and freed on any return.
template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// Null when there is no application object or it does not run on the X11 platform; each caller
// checks for that before talking to the server.
xcb_connection_t* connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The root of the first screen the server lists in its setup.
xcb_window_t rootWindow(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The 32-bit values of a window's property, empty when it has none.
std::optional<std::vector<std::uint32_t>> property(xcb_window_t window, const char* name,
                                                   xcb_atom_t type) {
    // Asks for at most 1024 values of 32 bits, which is more than any property read here holds.
    xcb_connection_t* c = connection();
    if (!c)
        return std::nullopt;
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, xcbAtom(c, name), type, 0, 1024),
                               nullptr),
        &std::free);
    // Only 32-bit properties are accepted. A property stored with a different type comes back with
    // no value, so it also reads as none.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) <= 0)
        return std::nullopt;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the number of values; for example, 16
    // bytes give 4 values.
    return std::vector<std::uint32_t>(values,
                                      values + xcb_get_property_value_length(reply.get()) / 4);
}

// The frame's sides as the window manager tells them: left, right, top, bottom.
std::optional<QMargins> frameExtents(const QWidget& window) {
    if (!window.windowHandle())
        return std::nullopt;
    const auto sides = property(window.winId(), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (!sides || sides->size() < 4)
        return std::nullopt;
    // The window manager sends left, right, top, bottom, but QMargins takes left, top, right,
    // bottom, hence the indices 0, 2, 1, 3. For example, {4, 4, 24, 4} becomes QMargins(4, 24, 4,
    // 4).
    return QMargins(int((*sides)[0]), int((*sides)[2]), int((*sides)[1]), int((*sides)[3]));
}

// A window with the frameless hint, or a popup, tooltip or splash screen, is treated as having no
// frame, so its frame is its own rectangle.
bool hasFrame(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return !(window.windowFlags() & Qt::FramelessWindowHint) && type != Qt::Popup &&
           type != Qt::ToolTip && type != Qt::SplashScreen;
}

// Where the X server has the window's client area.
QRect clientOnScreen(const QWidget& window) {
    // Falls back to Qt's geometry when there is no connection, no native window, or a failed
    // reply.
    xcb_connection_t* c = connection();
    if (!c || !window.windowHandle())
        return window.geometry();
    // Translating the point (0, 0) to root coordinates gives the client's place on the screen even
    // when the window manager has reparented it into a frame. The geometry request gives only the
    // size, because its position is relative to the parent.
    const Owned<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, window.winId(), rootWindow(c), 0, 0), nullptr),
        &std::free);
    const Owned<xcb_get_geometry_reply_t> size(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window.winId()), nullptr), &std::free);
    if (!at || !size)
        return window.geometry();
    return QRect(at->dst_x, at->dst_y, size->width, size->height);
}

} // namespace

bool windowManagerRuns() {
    // Decided on the first call and kept: a window manager that starts later is not seen.
    static const bool runs = [] {
        xcb_connection_t* c = connection();
        if (!c)
            return false;
        const auto check = property(rootWindow(c), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
        // The property names a window of the window manager's; a missing property or an id of 0
        // means none runs.
        return check && !check->empty() && (*check)[0] != 0;
    }();
    return runs;
}

bool isShownWithItsFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    // A window that is hidden, has no native window, or is not yet exposed is never counted as
    // shown.
    if (!window.isVisible() || !handle || !handle->isExposed())
        return false;
    // With nothing to frame the window, being exposed is enough.
    if (!windowManagerRuns() || !hasFrame(window))
        return true;
    const std::optional<QMargins> extents = frameExtents(window);
    // With a window manager running, extents that are missing or all zero mean it has not finished
    // framing the window yet.
    return extents && !extents->isNull();
}

bool isFramed(const QWidget& window) {
    // A move the program asked for has reached the server.
    return isShownWithItsFrame(window) && clientOnScreen(window) == window.geometry();
}

// qWaitFor's own result: true as soon as isFramed holds, false once the limit passes.
bool waitForFrame(QWidget& window) {
    return QTest::qWaitFor([&] { return isFramed(window); }, FrameLimitMilliseconds);
}

// The client area grown by the frame's extents. Missing extents add nothing, so the frame is then
// the client area.
QRect frameOf(const QWidget& window) {
    const QRect client = clientOnScreen(window);
    if (!windowManagerRuns() || !hasFrame(window))
        return client;
    return client.marginsAdded(frameExtents(window).value_or(QMargins()));
}

bool showFramedAt(QWidget& window, QPoint at) {
    if (windowManagerRuns()) {
        window.move(at);
        window.show();
    } else {
        window.show();
        window.move(at);
    }
    // The second wait checks the frame's corner, not the client's. With a title bar 24 pixels
    // high, the client area then starts at at.y() + 24.
    return waitForFrame(window) &&
           QTest::qWaitFor([&] { return frameOf(window).topLeft() == at; }, FrameLimitMilliseconds);
}

namespace {

// Sends what a pager or the window's frame asks of the window manager on the window's behalf.
void askWindowManager(const QWidget& window, const char* message,
                      const std::vector<std::uint32_t>& data) {
    // Callers check the connection first, because c is used here without a check.
    xcb_connection_t* c = connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window.winId();
    event.type = xcbAtom(c, message);
    // At most five data words fit in a client message. Extra words are dropped, and words not
    // given stay zero.
    for (std::size_t i = 0; i < data.size() && i < 5; ++i)
        event.data.data32[i] = data[i];
    // Sent to the root window with the substructure masks, so that the window manager, which
    // selects substructure redirect there, receives it.
    xcb_send_event(c, 0, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // Flushed so the request leaves at once rather than waiting for the next Qt flush.
    xcb_flush(c);
}

} // namespace

void clickToFront(QWidget& window) {
    if (!windowManagerRuns() || !connection())
        return;
    // What openbox binds a click in a window to; the source (2) is the user's, by a pager.
    askWindowManager(window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0});
    // A fixed pause gives the window manager time to raise and focus the window; nothing checks
    // that it did.
    QTest::qWait(100);
}

bool maximiseByHand(QWidget& window) {
    xcb_connection_t* c = connection();
    if (!windowManagerRuns() || !c)
        return false;
    // In _NET_WM_STATE the first word is the action (1 adds the states) and the fourth is the
    // source of the request.
    constexpr std::uint32_t Add = 1, FromPager = 2;
    askWindowManager(window, "_NET_WM_STATE",
                     {Add, xcbAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT"),
                      xcbAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ"), FromPager});
    return QTest::qWaitFor(
        [&] {
            const QRect area = window.screen()->availableGeometry();
            // Maximised means the Qt state, a settled frame, and a frame exactly as wide as the
            // screen's available area; the height is not compared.
            return window.isMaximized() && isFramed(window) &&
                   frameOf(window).width() == area.width();
        },
        FrameLimitMilliseconds);
}

bool resizeByHand(QWidget& window, QSize size) {
    if (!windowManagerRuns() || !connection()) {
        window.resize(size);
    } else {
        // The low byte is the gravity, bits 10 and 11 say the width and height are given, and bits
        // 12 and 13 carry the source. This gives 1 + 1024 + 2048 + 8192 = 11265. X and Y are left
        // unflagged, so the 0, 0 words are ignored.
        constexpr std::uint32_t NorthWest = 1, Width = 1u << 10, Height = 1u << 11,
                                FromPager = 2u << 12;
        askWindowManager(window, "_NET_MOVERESIZE_WINDOW",
                         {NorthWest | Width | Height | FromPager, 0, 0, std::uint32_t(size.width()),
                          std::uint32_t(size.height())});
    }
    // The size compared is the client area's, so `size` excludes the frame.
    return QTest::qWaitFor(
        [&] { return clientOnScreen(window).size() == size && isFramed(window); },
        FrameLimitMilliseconds);
}

// Returns at once; the window closes later, once the event loop has handled the request.
void closeByItsBox(QWidget& window) {
    if (!windowManagerRuns() || !connection()) {
        window.close();
        return;
    }
    // What the close box of the frame does; the time and the source (1, an application) are
    // what a pager sends.
    askWindowManager(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 1});
}

std::vector<QWidget*> bottomToTop(const std::vector<QWidget*>& windows) {
    xcb_connection_t* c = connection();
    std::vector<std::uint32_t> order;
    // The window manager's stacking list names client windows, the ids winId() returns, from the
    // lowest to the highest.
    if (c && windowManagerRuns()) {
        order = property(rootWindow(c), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW)
                    .value_or(std::vector<std::uint32_t>{});
    } else if (c) {
        // With no window manager, the root's children come back in the server's stacking order,
        // from the bottom up.
        const Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, rootWindow(c)), nullptr), &std::free);
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            order.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }
    // A window missing from the order gets the order's length, so it sorts after every window that
    // was found.
    const auto place = [&](const QWidget* window) {
        const auto found = std::find(order.begin(), order.end(), std::uint32_t(window->winId()));
        return found - order.begin();
    };
    std::vector<QWidget*> sorted = windows;
    // The stable sort keeps the given order among windows with equal places, such as several that
    // were not found.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QWidget* a, const QWidget* b) { return place(a) < place(b); });
    return sorted;
}

bool moveFrameByHand(QWidget& window, QPoint at) {
    xcb_connection_t* c = connection();
    if (!windowManagerRuns() || !c) {
        window.move(at);
    } else {
        // What a pager asks of the window manager: the frame's corner to `at`.
        constexpr std::uint32_t NorthWest = 1, X = 1u << 8, Y = 1u << 9, FromPager = 2u << 12;
        xcb_client_message_event_t move{};
        move.response_type = XCB_CLIENT_MESSAGE;
        move.format = 32;
        move.window = window.winId();
        move.type = xcbAtom(c, "_NET_MOVERESIZE_WINDOW");
        move.data.data32[0] = NorthWest | X | Y | FromPager;
        move.data.data32[1] = std::uint32_t(at.x());
        move.data.data32[2] = std::uint32_t(at.y());
        xcb_send_event(c, 0, rootWindow(c),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&move));
        xcb_flush(c);
    }
    // Under a bare server, Qt's move also places the window's own rectangle, which is then its
    // frame.
    return QTest::qWaitFor([&] { return frameOf(window).topLeft() == at; }, FrameLimitMilliseconds);
}

QMargins desktopFrameMargins() {
    // Measured once on a throwaway 200 by 100 window, which is destroyed when the lambda returns.
    // If it never gets framed, the margins are zero.
    static const QMargins margins = [] {
        QWidget probe;
        probe.resize(200, 100);
        probe.show();
        if (!waitForFrame(probe))
            return QMargins();
        const QRect frame = frameOf(probe), client = clientOnScreen(probe);
        // For example, a client at (104, 124) sized 200 by 100 inside a frame at (100, 100) sized
        // 208 by 128 gives margins of 4, 24, 4, 4.
        return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom());
    }();
    return margins;
}

int titleBarHeight(const QWidget& window) {
    // This is the frame's top extent, so it is 0 wherever frameOf returns the client area itself.
    return clientOnScreen(window).top() - frameOf(window).top();
}
