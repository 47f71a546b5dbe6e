#pragma once
// Windows measured as the user sees them: by the frame the window manager gives them (title bar
// and borders), read from the X server as the window manager reports it. Under a bare X server
// there is no window manager and a window's frame is its own rectangle.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// A window manager runs on the display: one has announced itself on the root window.
bool windowManagerRuns();

// `window` shows on the screen where the program last put it and, where a window manager frames
// it, has its frame.
bool isFramed(const QWidget& window);

// `window` shows on the screen and, where a window manager frames it, has its frame: wherever it
// is, whether or not a move the program asked for has reached the server.
bool isShownWithItsFrame(const QWidget& window);

// Waits until `window` is framed. False when that does not come within a generous limit.
bool waitForFrame(QWidget& window);

// The window's frame on the screen, as the X server has the window and the window manager
// reports the frame around it; the window's own rectangle where nothing frames it.
QRect frameOf(const QWidget& window);

// Shows `window` with its frame's top-left corner at `at`, as a window manager leaves a window
// whose place was asked for before it showed. Under a bare server the window goes there after it
// shows, as a window manager's own move would come; under a window manager before, since one
// only honours the place asked for then. False when the window did not show there.
bool showFramedAt(QWidget& window, QPoint at);

// Moves the frame of a shown window to `at` as the user does, by its title bar: the window
// manager moves it (a bare server moves the window itself). False when it did not get there.
bool moveFrameByHand(QWidget& window, QPoint at);

// Resizes a shown window to a client area of `size` as the user does, by its frame's edge: the
// window manager resizes it (a bare server resizes the window itself). False when it did not get
// there.
bool resizeByHand(QWidget& window, QSize size);

// Closes a shown window as the user does with its close box: the window manager asks the window
// to close (under a bare server, which draws no close box, the window is asked directly).
void closeByItsBox(QWidget& window);

// What a click on a shown window does: the window manager raises it and gives it the focus (a
// bare server does neither).
void clickToFront(QWidget& window);

// Maximises a shown window as the user does with its frame's button: the window manager makes
// its frame fill the usable area. False when the window manager did not, or none runs.
bool maximiseByHand(QWidget& window);

// `windows` in the order the X server stacks them, as the window manager reports it: the
// lowest first, each covered by those after it.
std::vector<QWidget*> bottomToTop(const std::vector<QWidget*>& windows);

// The frame a window manager gives a window of the program's kind on this display, measured
// on a window shown for it once; none under a bare server.
QMargins desktopFrameMargins();

// The frame's height above the client area (the title bar and the border above it), 0 where
// nothing frames the window.
int titleBarHeight(const QWidget& window);
