#pragma once
// Windows measured as the user sees them: by the frame the window manager gives them (title bar
// and borders), once it has given it. Under a bare X server there is no window manager and a
// window's frame is its own rectangle.

#include <QPoint>
#include <QRect>

class QWidget;

// A window manager runs on the display: one has announced itself on the root window.
bool windowManagerRuns();

// Waits until `window` shows on the screen and, where a window manager frames it, its frame is
// known. False when that does not come within a generous limit.
bool waitForFrame(QWidget& window);

// Shows `window` with its frame's top-left corner at `at`, as a window manager leaves a window
// whose place was asked for before it showed. Under a bare server the window goes there after it
// shows, as a window manager's own move would come; under a window manager before, since one
// only honours the place asked for then. False when the window did not show there.
bool showFramedAt(QWidget& window, QPoint at);

// The frame's height above the client area (the title bar and the border above it), 0 where
// nothing frames the window; known once the window is framed.
int titleBarHeight(const QWidget& window);
