#pragma once
// Placing top-level windows as a window manager leaves them: a window gets its place on the
// screen only after it is shown, and its frame (title bar and borders) is known only then.

#include "platform/ScreenRect.h"

#include <functional>
#include <vector>

class QObject;
class QSize;
class QWidget;

// The size of `window`'s frame: its own once the window manager has framed it, before that its
// size with a frame as thick as `framedLike`'s (none when that is null).
QSize frameSizeOf(const QWidget& window, const QWidget* framedLike);

// Moves `panel`'s frame to `wanted`, or to the nearest place where the whole frame lies in
// the usable area of the main window's screen, clear of the main window where there is room,
// then clear of the other panels shown where there is room (see `PanelPlacingRound`).
// `mainWindow` may be null: then only the panel's own screen counts.
void movePanelOnScreen(QWidget& panel, ScreenPoint wanted, const QWidget* mainWindow);

// The panels placed one after another as one move, beside the main window that just got its
// place or moved: while a round lasts, each panel keeps clear of those placed before it in the
// round, not of the places the others are about to leave. Outside a round a panel keeps clear
// of every other panel shown.
class PanelPlacingRound {
public:
    PanelPlacingRound();
    ~PanelPlacingRound();
    PanelPlacingRound(const PanelPlacingRound&) = delete;
    PanelPlacingRound& operator=(const PanelPlacingRound&) = delete;

private:
    std::vector<ScreenRect> placed_;
};

// Moves a window that opens beside a panel (Pose Capture beside Pose Control) as a panel is
// moved: on the screen, clear of the program's main window, then of the panels shown.
void moveBesidePanels(QWidget& window, ScreenPoint wanted);

// Calls `call` once `window` has been shown and placed: once it has shown on the screen and
// then stayed where it is for a moment, so that the window manager's move and frame, which
// come just after the window shows, have been taken. Dropped when `context` goes first.
void callOnceWindowPlaced(QWidget& window, QObject* context, std::function<void()> call);
