#include "platform/BoxPlacement.h"

namespace {

// Start of a span of `length` centred on [start, start + span), kept inside [low, low + room).
int placeSpan(int length, int start, int span, int low, int room) {
    return spanInside(start + (span - length) / 2, length, low, room);
}

} // namespace

ScreenPoint boxPositionOver(int boxWidth, int boxHeight, const ScreenRect& asker,
                            const ScreenRect& area) {
    return {placeSpan(boxWidth, asker.x, asker.width, area.x, area.width),
            placeSpan(boxHeight, asker.y, asker.height, area.y, area.height)};
}
