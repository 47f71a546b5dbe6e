#pragma once
// Places and sizes of windows on the screen, in screen pixels.

#include <algorithm>

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Start of a span of `length` that begins at `start`, moved as little as it takes to lie in
// [low, low + room); a span longer than the room keeps its start on `low`.
inline int spanInside(int start, int length, int low, int room) {
    return std::max(low, std::min(start, low + room - length));
}
