#include "platform/PanelFit.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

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

long long overlapArea(const ScreenRect& a, const ScreenRect& b) {
    const long long width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return width > 0 && height > 0 ? width * height : 0;
}

// The rows of a window's frame from `from` down, `rows` of them (to the bottom when negative).
ScreenRect rowsOf(const WindowOnScreen& window, int from, int rows) {
    const ScreenRect& frame = window.frame;
    const int top = std::min(from, frame.height);
    const int height = rows < 0 ? frame.height - top : std::min(rows, frame.height - top);
    return {frame.x, frame.y + top, frame.width, std::max(0, height)};
}

// What a place covers, in the order it counts: title bars, the main window's bars, the main
// window's body, the other panels' bodies; then how far the place is from the one asked for.
using Cost = std::array<long long, 5>;

// The parts of the windows already on the screen that a place may cover.
struct Surroundings {
    std::vector<ScreenRect> titleBars, mainBars, mainBody, panelBodies;
    std::vector<int> columns, rows; // the edges of the windows' frames and parts
};

void addWindow(Surroundings& around, const WindowOnScreen& window, bool isMain) {
    if (isEmpty(window.frame))
        return;
    const ScreenRect& frame = window.frame;
    around.titleBars.push_back(rowsOf(window, 0, window.titleBar));
    if (isMain) {
        around.mainBars.push_back(rowsOf(window, window.titleBar, window.bars));
        around.mainBody.push_back(rowsOf(window, window.titleBar + window.bars, -1));
    } else {
        around.panelBodies.push_back(rowsOf(window, window.titleBar, -1));
    }
    around.columns.insert(around.columns.end(), {frame.x, frame.x + frame.width});
    around.rows.insert(around.rows.end(),
                       {frame.y, frame.y + window.titleBar, frame.y + window.titleBar + window.bars,
                        frame.y + frame.height});
}

long long coverOf(const ScreenRect& at, const std::vector<ScreenRect>& parts) {
    long long covered = 0;
    for (const ScreenRect& part : parts)
        covered += overlapArea(at, part);
    return covered;
}

Cost costAt(ScreenPoint at, const ScreenRect& frame, ScreenPoint wanted,
            const Surroundings& around) {
    const ScreenRect placed{at.x, at.y, frame.width, frame.height};
    const long long dx = at.x - wanted.x, dy = at.y - wanted.y;
    return {coverOf(placed, around.titleBars), coverOf(placed, around.mainBars),
            coverOf(placed, around.mainBody), coverOf(placed, around.panelBodies),
            dx * dx + dy * dy};
}

// The starts along one axis at which the frame's edges meet an edge of another window or of
// its parts, or the area's bounds, or the start asked for: along each axis the cover changes
// only at such starts, so the least cover, and the nearest place with it, lie at them.
std::vector<int> startsToTry(int wanted, int length, Span span, const std::vector<int>& edges) {
    std::vector<int> starts{wanted, span.low, span.high};
    for (int edge : edges)
        starts.insert(starts.end(), {edge - length, edge});
    for (int& each : starts)
        each = std::clamp(each, span.low, span.high);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

struct Place {
    Cost cost;
    ScreenPoint at;
};

// The main window's monitor, and each neighbour that the frame at the place asked for, kept as
// near as the monitors together let it lie, reaches onto, where the whole frame fits.
std::vector<ScreenRect> areasFor(const PanelRequest& request, const ScreenRect& area,
                                 const std::vector<ScreenRect>& neighbours) {
    const ScreenRect& frame = request.panel.frame;
    int left = area.x, top = area.y, right = area.x + area.width, bottom = area.y + area.height;
    for (const ScreenRect& neighbour : neighbours) {
        left = std::min(left, neighbour.x);
        top = std::min(top, neighbour.y);
        right = std::max(right, neighbour.x + neighbour.width);
        bottom = std::max(bottom, neighbour.y + neighbour.height);
    }
    const ScreenRect asked{spanInside(request.wanted.x, frame.width, left, right - left),
                           spanInside(request.wanted.y, frame.height, top, bottom - top),
                           frame.width, frame.height};
    std::vector<ScreenRect> areas{area};
    for (const ScreenRect& neighbour : neighbours)
        if (overlapArea(asked, neighbour) > 0 && frame.width <= neighbour.width &&
            frame.height <= neighbour.height)
            areas.push_back(neighbour);
    return areas;
}

// Every place worth trying for the panel, the best first.
std::vector<Place> placesByCost(const PanelRequest& request, const WindowOnScreen& mainWindow,
                                const std::vector<WindowOnScreen>& panels, const ScreenRect& area,
                                const std::vector<ScreenRect>& neighbours) {
    Surroundings around;
    addWindow(around, mainWindow, true);
    for (const WindowOnScreen& panel : panels)
        addWindow(around, panel, false);
    const ScreenRect& frame = request.panel.frame;
    std::vector<Place> places;
    for (const ScreenRect& each : areasFor(request, area, neighbours)) {
        const Span xs = startsInside(frame.width, each.x, each.width);
        const Span ys = startsInside(frame.height, each.y, each.height);
        for (int x : startsToTry(request.wanted.x, frame.width, xs, around.columns))
            for (int y : startsToTry(request.wanted.y, frame.height, ys, around.rows))
                places.push_back({costAt({x, y}, frame, request.wanted, around), {x, y}});
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.cost < b.cost; });
    return places;
}

WindowOnScreen placedAt(const WindowOnScreen& panel, ScreenPoint at) {
    WindowOnScreen placed = panel;
    placed.frame.x = at.x;
    placed.frame.y = at.y;
    return placed;
}

// Other places tried for a panel of a round so that the panels after it keep title bars clear.
constexpr std::size_t PlacesTriedInARound = 48;

// How much of the title bars, then of the main window's bars, then of its body, then of one
// another the panels of a round cover: each panel covers those placed before it.
using RoundCover = std::array<long long, 4>;

RoundCover roundCoverOf(const Cost& cost) {
    return {cost[0], cost[1], cost[2], cost[3]};
}

RoundCover operator+(const RoundCover& a, const RoundCover& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]};
}

struct RoundPlaces {
    std::vector<ScreenPoint> places;
    RoundCover covered;
};

// Each panel's places are tried in their order, so that the first that leaves the round's
// title bars, bars, body and panels covered the least is taken; a place that covers more of
// them itself than the best found so far can't do better.
RoundPlaces placeFrom(std::size_t index, const std::vector<PanelRequest>& requests,
                      const WindowOnScreen& mainWindow, std::vector<WindowOnScreen>& panels,
                      const ScreenRect& area, const std::vector<ScreenRect>& neighbours) {
    if (index == requests.size())
        return {};
    const std::vector<Place> places =
        placesByCost(requests[index], mainWindow, panels, area, neighbours);
    const RoundCover least = roundCoverOf(places.front().cost);
    RoundPlaces best;
    bool found = false;
    for (std::size_t k = 0; k < places.size() && k < PlacesTriedInARound; ++k) {
        const RoundCover own = roundCoverOf(places[k].cost);
        if (found && !(own < best.covered))
            break;
        panels.push_back(placedAt(requests[index].panel, places[k].at));
        RoundPlaces rest = placeFrom(index + 1, requests, mainWindow, panels, area, neighbours);
        panels.pop_back();
        const RoundCover covered = own + rest.covered;
        if (!found || covered < best.covered) {
            found = true;
            rest.places.insert(rest.places.begin(), places[k].at);
            best = {std::move(rest.places), covered};
        }
        if (best.covered == least)
            break;
    }
    return best;
}

} // namespace

ScreenPoint panelPositionAmong(ScreenPoint wanted, const WindowOnScreen& panel,
                               const WindowOnScreen& mainWindow,
                               const std::vector<WindowOnScreen>& panels, const ScreenRect& area,
                               const std::vector<ScreenRect>& neighbours) {
    return placesByCost({wanted, panel}, mainWindow, panels, area, neighbours).front().at;
}

std::vector<ScreenPoint> panelPositionsTogether(const std::vector<PanelRequest>& requests,
                                                const WindowOnScreen& mainWindow,
                                                const std::vector<WindowOnScreen>& panels,
                                                const ScreenRect& area,
                                                const std::vector<ScreenRect>& neighbours) {
    std::vector<WindowOnScreen> placed = panels;
    return placeFrom(0, requests, mainWindow, placed, area, neighbours).places;
}
