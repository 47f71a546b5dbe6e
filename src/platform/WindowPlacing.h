#pragma once
// Placing top-level windows as a window manager leaves them: a window gets its place on the
// screen only after it is shown, and its frame (title bar and borders) is known only then.

#include "platform/ScreenRect.h"

#include <functional>

class QObject;
class QWidget;

// Moves `panel`'s frame to `wanted`, or to the nearest place where the whole frame lies in
// the usable area of the main window's screen, clear of the main window where there is room.
// `mainWindow` may be null: then only the panel's own screen counts.
void movePanelOnScreen(QWidget& panel, ScreenPoint wanted, const QWidget* mainWindow);

// Calls `call` once `window` has been shown and placed: once it has shown on the screen and
// then stayed where it is for a moment, so that the window manager's move and frame, which
// come just after the window shows, have been taken. Dropped when `context` goes first.
void callOnceWindowPlaced(QWidget& window, QObject* context, std::function<void()> call);
