#include "platform/PanelFit.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace {

struct Span {
    int low, high; // the frame's start may lie anywhere in [low, high]
};

Span startsInside(int length, int low, int room) {
    return {low, std::max(low, low + room - length)};
}

bool isEmpty(const ScreenRect& rect) {
    return rect.width <= 0 || rect.height <= 0;
}

long long overlapArea(ScreenPoint at, const ScreenRect& frame, const ScreenRect& other) {
    const long long width =
        std::min(at.x + frame.width, other.x + other.width) - std::max(at.x, other.x);
    const long long height =
        std::min(at.y + frame.height, other.y + other.height) - std::max(at.y, other.y);
    return width > 0 && height > 0 ? width * height : 0;
}

long long distance(ScreenPoint a, ScreenPoint b) {
    const long long dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The starts along one axis at which the frame's edges meet an edge of another window, or the
// area's bounds, or the start asked for: the least overlap, and the nearest place with it, lie
// at such starts.
std::vector<int> startsToTry(int wanted, int length, Span span,
                             const std::vector<std::pair<int, int>>& others) {
    std::vector<int> starts{wanted, span.low, span.high};
    for (const auto& [start, otherLength] : others)
        for (int each : {start - length, start, start + otherLength - length, start + otherLength})
            starts.push_back(each);
    for (int& each : starts)
        each = std::clamp(each, span.low, span.high);
    return starts;
}

} // namespace

ScreenPoint panelPositionAmong(ScreenPoint wanted, const ScreenRect& frame,
                               const ScreenRect& keepClear, const std::vector<ScreenRect>& panels,
                               const ScreenRect& area) {
    const Span xs = startsInside(frame.width, area.x, area.width);
    const Span ys = startsInside(frame.height, area.y, area.height);
    const ScreenPoint inside{std::clamp(wanted.x, xs.low, xs.high),
                             std::clamp(wanted.y, ys.low, ys.high)};

    // How much of the main window it covers, then how much of the panels, then how far from
    // the place asked for.
    using Cost = std::tuple<long long, long long, long long>;
    auto cost = [&](ScreenPoint at) {
        long long covered = 0;
        for (const ScreenRect& panel : panels)
            covered += overlapArea(at, frame, panel);
        return Cost{overlapArea(at, frame, keepClear), covered, distance(at, wanted)};
    };
    std::optional<ScreenPoint> best;
    Cost bestCost{};
    auto consider = [&](ScreenPoint at) {
        if (at.x < xs.low || at.x > xs.high || at.y < ys.low || at.y > ys.high)
            return;
        const Cost each = cost(at);
        if (!best || each < bestCost) {
            best = at;
            bestCost = each;
        }
    };

    // As asked, then against one side of the main window: right of it, below, left of it or
    // above, tried in that order so that a tie goes beside it as asked.
    consider(inside);
    if (std::get<0>(bestCost) == 0 && std::get<1>(bestCost) == 0)
        return inside;
    const int right = keepClear.x + keepClear.width, left = keepClear.x - frame.width;
    const int below = keepClear.y + keepClear.height, above = keepClear.y - frame.height;
    if (!isEmpty(keepClear)) {
        consider({right, inside.y});
        consider({inside.x, below});
        consider({left, inside.y});
        consider({inside.x, above});
    }
    // Where no side is clear, or panels stand in the way: the least covered lies where the
    // frame's edges meet the others' edges or the area's.
    std::vector<std::pair<int, int>> columns, rows;
    for (const ScreenRect& other : panels) {
        if (isEmpty(other))
            continue;
        columns.emplace_back(other.x, other.width);
        rows.emplace_back(other.y, other.height);
    }
    if (!isEmpty(keepClear)) {
        columns.emplace_back(keepClear.x, keepClear.width);
        rows.emplace_back(keepClear.y, keepClear.height);
    }
    for (int x : startsToTry(inside.x, frame.width, xs, columns))
        for (int y : startsToTry(inside.y, frame.height, ys, rows))
            consider({x, y});
    return *best;
}
