#pragma once
// Placing top-level windows as a window manager leaves them: a window gets its place on the
// screen only after it is shown, and its frame (title bar and borders) is known only then. A
// window is placed by its frame once the frame is known; one placed before that goes where the
// frame will leave it as far as that can be told, and is placed again when its frame comes.

#include "platform/ScreenRect.h"

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;

// Moves `window`'s frame so that its top-left corner is at `at`. A window not yet framed (not
// yet shown, or shown a moment ago) is taken to get a frame like `framedLike`'s, and
// `placeAgain` runs once its own frame has come, when it shows next.
void moveFrameTo(QWidget& window, ScreenPoint at, const QWidget* framedLike,
                 std::function<void()> placeAgain);

// The window's frame: its own once framed, else as thick as `framedLike`'s when that one is
// framed, else the last one the window had (none before it first shows).
ScreenRect frameOnScreen(const QWidget& window, const QWidget* framedLike);

// Moves `panel`'s frame to `wanted`, or to the nearest place where the whole frame lies in
// the usable area of the main window's screen, or of a neighbouring one it reaches onto, and
// covers the least of the other windows by the rule of `panelPositionAmong`: the main window's
// and the other panels' title bars and the main window's bars first (see `PanelPlacingRound`).
// `mainWindow` may be null: then only the panel's own screen counts. A panel placed before it
// shows with its frame is placed again by the same rule when it does.
void movePanelOnScreen(QWidget& panel, ScreenPoint wanted, const QWidget* mainWindow);

// The panels placed one after another as one move, beside the main window that just got its
// place or moved: the panels asked for while a round lasts are placed together when it ends,
// each over those before it (see `panelPositionsTogether`), clear of the places the others
// are about to leave. Outside a round a panel keeps clear of every other panel shown.
class PanelPlacingRound {
public:
    PanelPlacingRound();
    ~PanelPlacingRound();
    PanelPlacingRound(const PanelPlacingRound&) = delete;
    PanelPlacingRound& operator=(const PanelPlacingRound&) = delete;

private:
    struct Requests;
    std::unique_ptr<Requests> requests_; // none in a round begun inside another
};

// Shows `window` at once, or, in a round, once the round has placed it: it is placed as one
// shown.
void showWhenPlaced(QWidget& window);

// The panel, shown where it was, hides nothing of the main window nor any other panel's title
// bar: it may stay there.
bool panelPlaceKeepsClear(const QWidget& panel, const QWidget* mainWindow);

// Moves `window`'s frame to the centre of `asker`'s frame, kept inside the usable area of
// `asker`'s screen (centred on that area when `asker` is not shown, on `window`'s own screen
// when there is no `asker`): where a box or a progress window opens over the window that
// asked. Placed again once its own frame comes.
void moveOverWindow(QWidget& window, const QWidget* asker);

// Moves a window that opens beside a panel (Pose Capture beside Pose Control) as a panel is
// moved: on the screen, clear of the program's main window, then of the panels shown.
void moveBesidePanels(QWidget& window, ScreenPoint wanted);

// Calls `call` once `window` has been shown and placed: once it has shown on the screen and
// then stayed where it is for a moment, so that the window manager's move and frame, which
// come just after the window shows, have been taken. Dropped when `context` goes first.
void callOnceWindowPlaced(QWidget& window, QObject* context, std::function<void()> call);

// The window has shown on the screen with the frame its window manager gives it.
bool hasItsFrame(const QWidget& window);
