#pragma once
// A top-level window's frame as the window manager gives it: its title bar and borders around
// the window. Qt's own frame geometry is not to be trusted under every window manager (it may
// keep a frame of nothing for a framed window), so on X the frame is read from what the window
// manager announces on the window (_NET_FRAME_EXTENTS); elsewhere Qt's is taken.

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

// The frame's thickness on each side; none where nothing frames the window, or where the
// window manager has not told it yet (a window not yet shown).
QMargins frameMarginsOf(const QWidget& window);

// The frame on the screen: the window with its frame's margins around it.
QRect frameRectOf(const QWidget& window);

// Puts the window's client area where a frame of `margins` leaves it when the frame's
// top-left corner is at `frameCorner`.
void moveClientForFrame(QWidget& window, QPoint frameCorner, const QMargins& margins);
