#pragma once
// Where a message box goes: centred on the window that asked, and kept inside the screen's
// usable area so that a box wider than that window near the screen's edge is seen whole.

#include "platform/ScreenRect.h"

// The box's top-left corner. A box larger than the area keeps its left or top edge on the area.
ScreenPoint boxPositionOver(int boxWidth, int boxHeight, const ScreenRect& asker,
                            const ScreenRect& area);
