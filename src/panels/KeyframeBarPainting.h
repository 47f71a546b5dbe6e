#pragma once
// What the keyframe bar paints, as pixels of pen indices, so that the window only copies them.
// The played part of the motion shows in greens, the rest in blues, alternating per keyframe
// interval, each segment framed in black with a black end mark where the motion ends.

#include <array>
#include <cstdint>
#include <vector>

struct KeyframeBarPen {
    std::uint8_t red, green, blue;
};

inline constexpr int KeyframeBarPenCount = 33;
// Pen 0 frames the segments; 1-8 and 9-16 shade the remaining part (even, odd segments); 17-24
// and 25-32 the played part. Each ramp runs from its palest colour.
extern const std::array<KeyframeBarPen, KeyframeBarPenCount> KeyframeBarPens;

inline constexpr int KeyframeBarBackground = -1; // the black fill under everything

struct KeyframeBarState {
    int width = 0;
    int height = 0;
    int lower = 0; // the control's range
    int upper = 0;
    int position = 0;
    // In-between frames of each interval; the segment count is the vector's size.
    std::vector<int> segmentLengths;
};

// Pen index of every pixel, row by row (width * height entries), KeyframeBarBackground where
// nothing was drawn.
std::vector<int> paintKeyframeBar(const KeyframeBarState& state);
