#pragma once
// Where a panel goes when the place its owner asks for runs off the screen or over other
// windows: a place at which its whole frame, title bar and controls, lies in the screen's
// usable area, covering as little of the main window as the screen lets it, then as little of
// the other panels, and the nearest such place to the one asked for.

#include "platform/ScreenRect.h"

#include <vector>

// The frame's top-left corner. `wanted` is that corner as asked for; `frame` holds the
// frame's size (its corner is not used); `panels` are the frames of the panels already on the
// screen. So the panels take the free room first and overlap one another before any of them
// covers the main window. A frame larger than the area keeps its left or top edge on the
// area, so that its title bar stays reachable. An empty `keepClear` keeps nothing clear.
ScreenPoint panelPositionAmong(ScreenPoint wanted, const ScreenRect& frame,
                               const ScreenRect& keepClear, const std::vector<ScreenRect>& panels,
                               const ScreenRect& area);
