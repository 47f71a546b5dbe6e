#include "platform/PanelFit.h"

#include <algorithm>
#include <optional>

namespace {

struct Span {
    int low, high; // the frame's start may lie anywhere in [low, high]
};

Span startsInside(int length, int low, int room) {
    return {low, std::max(low, low + room - length)};
}

bool overlaps(ScreenPoint at, const ScreenRect& frame, const ScreenRect& other) {
    return at.x < other.x + other.width && other.x < at.x + frame.width &&
           at.y < other.y + other.height && other.y < at.y + frame.height;
}

long long distance(ScreenPoint a, ScreenPoint b) {
    const long long dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

ScreenPoint panelPositionNear(ScreenPoint wanted, const ScreenRect& frame,
                              const ScreenRect& keepClear, const ScreenRect& area) {
    const Span xs = startsInside(frame.width, area.x, area.width);
    const Span ys = startsInside(frame.height, area.y, area.height);
    const ScreenPoint inside{std::clamp(wanted.x, xs.low, xs.high),
                             std::clamp(wanted.y, ys.low, ys.high)};
    if (keepClear.width <= 0 || keepClear.height <= 0 || !overlaps(inside, frame, keepClear))
        return inside;

    // The nearest clear place lies against one side of the main window: right of it, below,
    // left of it or above, tried in that order so that a tie goes beside it as asked.
    const int right = keepClear.x + keepClear.width, left = keepClear.x - frame.width;
    const int below = keepClear.y + keepClear.height, above = keepClear.y - frame.height;
    std::optional<ScreenPoint> best;
    auto consider = [&](bool fits, ScreenPoint at) {
        if (fits && (!best || distance(at, wanted) < distance(*best, wanted)))
            best = at;
    };
    consider(right <= xs.high, {right, inside.y});
    consider(below <= ys.high, {inside.x, below});
    consider(left >= xs.low, {left, inside.y});
    consider(above >= ys.low, {inside.x, above});
    return best ? *best : inside;
}
