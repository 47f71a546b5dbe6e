#pragma once
// Where a panel goes when the place its owner asks for runs off the screen: the nearest
// place at which its whole frame, title bar and controls, lies in the screen's usable area,
// clear of the main window unless no such place is clear of it.

#include "platform/ScreenRect.h"

// The frame's top-left corner. `wanted` is that corner as asked for; `frame` holds the
// frame's size (its corner is not used). A frame larger than the area keeps its left or top
// edge on the area, so that its title bar stays reachable. An empty `keepClear` keeps
// nothing clear.
ScreenPoint panelPositionNear(ScreenPoint wanted, const ScreenRect& frame,
                              const ScreenRect& keepClear, const ScreenRect& area);
