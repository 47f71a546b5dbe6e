#pragma once
// Where a panel goes when the place its owner asks for runs off the screen or over other
// windows: a place at which its whole frame, title bar and controls, lies in the screen's
// usable area and hides nothing the user grabs or works the program by (a title bar, the main
// window's menu bar and tool bar) where any place keeps them clear; then covering as little of
// the main window's body (its 3-D view and the bars below it), then of the other panels'
// bodies, and the nearest such place to the one asked for. The usable area is that of the main
// window's monitor; a neighbouring monitor's is taken too where the frame at the place asked for,
// kept inside the monitors together, reaches onto it, for a panel whose whole frame fits in it.
// No frame lies across two monitors.

#include "platform/ScreenRect.h"

#include <vector>

// A window on the screen by its frame. At the frame's top lie `titleBar` rows of title bar
// and, below them, `bars` rows of the main window's menu bar and tool bar (none on a panel).
struct WindowOnScreen {
    ScreenRect frame;
    int titleBar = 0;
    int bars = 0;
};

// The top-left corner of a panel's frame. `wanted` is that corner as asked for; `panel` holds
// the frame's size (its corner is not used) and its title bar; `panels` are the panels already
// on the screen, under the one placed. Where no place keeps every title bar clear, the title
// bars are covered as little as the screen lets them, then the main window's bars. A frame
// larger than the area keeps its left or top edge on the area, so that its title bar stays
// reachable. A `mainWindow` of an empty frame keeps nothing clear. `neighbours` are the usable
// areas of the other monitors.
ScreenPoint panelPositionAmong(ScreenPoint wanted, const WindowOnScreen& panel,
                               const WindowOnScreen& mainWindow,
                               const std::vector<WindowOnScreen>& panels, const ScreenRect& area,
                               const std::vector<ScreenRect>& neighbours = {});

// A panel of a round: the corner its owner asks for, its frame's size and its title bar.
struct PanelRequest {
    ScreenPoint wanted;
    WindowOnScreen panel;
};

// The places of panels shown one after another as one move, each over those before it: the
// place of each as `panelPositionAmong` gives it among those placed before it in the round and
// `panels`, except that where that leaves title bars, then the main window's bars, then its
// body, then the panels' bodies covered which other places of the panels before it keep
// clearer, those places are taken: the round as a whole, not each panel in turn, covers the
// least.
std::vector<ScreenPoint> panelPositionsTogether(const std::vector<PanelRequest>& requests,
                                                const WindowOnScreen& mainWindow,
                                                const std::vector<WindowOnScreen>& panels,
                                                const ScreenRect& area,
                                                const std::vector<ScreenRect>& neighbours = {});
