/*
 * Reads how thick the window manager's frame is around a top-level window and uses it to place
 * windows by their frame's corner. On X the margins come from the window's _NET_FRAME_EXTENTS
 * property; elsewhere they are the gap between Qt's frame geometry and client geometry.
 */
#include "platform/WindowFrame.h"

#include "platform/XcbAtom.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

xcb_connection_t* xConnection() {
    // Null without an application or off X; frameMarginsOf then falls back to Qt's geometry.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t frameExtentsAtom(xcb_connection_t* connection) {
    // Static, so the atom is looked up on the first call only.
    static const xcb_atom_t atom = xcbAtom(connection, "_NET_FRAME_EXTENTS");
    return atom;
}

// Left, right, top and bottom as the window manager put them on the window.
std::optional<QMargins> announcedFrame(const QWidget& window) {
    xcb_connection_t* connection = xConnection();
    const QWindow* handle = window.windowHandle();
    if (!connection || !handle)
        return std::nullopt;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, static_cast<xcb_window_t>(handle->winId()),
                             frameExtentsAtom(connection), XCB_ATOM_CARDINAL, 0, 4),
            nullptr),
        &std::free);
    // An unset property (a window not yet framed) or anything other than four 32-bit values gives
    // no frame.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The property lists left, right, top, bottom, and QMargins takes left, top, right, bottom:
    // extents {2,2,24,2} give QMargins(2,24,2,2).
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

} // namespace

QMargins frameMarginsOf(const QWidget& window) {
    // On X a frame not yet announced counts as none; Qt's guess is never used there.
    if (xConnection())
        return announcedFrame(window).value_or(QMargins());
    const QRect frame = window.frameGeometry(), client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

QRect frameRectOf(const QWidget& window) {
    return window.geometry().marginsAdded(frameMarginsOf(window));
}

void moveClientForFrame(QWidget& window, QPoint frameCorner, const QMargins& margins) {
    // With a frame corner at (100,50) and margins left 2, top 24, the client goes to (102,74),
    // keeping its size.
    window.setGeometry(QRect(frameCorner + QPoint(margins.left(), margins.top()), window.size()));
}
