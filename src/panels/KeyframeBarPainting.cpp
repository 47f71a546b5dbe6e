/*
 * Renders the keyframe bar into a grid of pen indices that starts filled with
 * KeyframeBarBackground. Frames map to columns linearly across the control's range. A first pass
 * draws each keyframe interval up to the current position with the played ramps, and a second pass
 * draws from the position on with the remaining ramps. A black line then marks where the motion
 * ends. Canvas clips every line to the grid, so segments that reach past the edges are cut.
 */
#include "panels/KeyframeBarPainting.h"

#include <algorithm>
#include <cstdint>

const std::array<KeyframeBarPen, KeyframeBarPenCount> KeyframeBarPens = {{
    {0, 0, 0},       {237, 239, 254}, {227, 228, 250}, {207, 209, 240}, {185, 189, 231},
    {170, 172, 223}, {154, 156, 212}, {140, 142, 204}, {134, 135, 199}, {220, 228, 255},
    {200, 212, 255}, {169, 182, 252}, {140, 155, 245}, {120, 135, 240}, {102, 116, 232},
    {87, 102, 227},  {79, 93, 221},   {224, 250, 224}, {197, 246, 197}, {162, 240, 162},
    {130, 233, 130}, {112, 228, 112}, {95, 223, 95},   {85, 220, 85},   {78, 217, 78},
    {201, 246, 201}, {155, 239, 155}, {95, 229, 95},   {39, 217, 39},   {8, 208, 8},
    {0, 200, 0},     {0, 195, 0},     {0, 189, 0},
}};

namespace {

// First pen of each ramp in KeyframeBarPens; segment adds up to 7 to it, so each ramp spans eight
// pens.
constexpr int RemainingEven = 1, RemainingOdd = 9, PlayedEven = 17, PlayedOdd = 25;

class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height),
          pixels_(static_cast<std::size_t>(width) * height, KeyframeBarBackground) {}

    // A line covers its first column and stops before its last one, in either direction.
    void horizontal(int pen, int row, long long from, long long to) {
        if (row < 0 || row >= height_ || from == to)
            return;
        // For example, 3 to 7 fills columns 3 to 6, and 7 to 3 fills columns 4 to 7.
        long long first = from < to ? from : to + 1;
        long long last = from < to ? to - 1 : from;
        first = std::max<long long>(first, 0);
        last = std::min<long long>(last, width_ - 1);
        for (long long x = first; x <= last; ++x)
            pixels_[static_cast<std::size_t>(row) * width_ + x] = pen;
    }

    // From row `from` up to, not including, row `to` (to < from).
    void vertical(int pen, long long column, int from, int to) {
        if (column < 0 || column >= width_)
            return;
        // Called as (height, 0), it fills rows height - 1 down to 1.
        for (int y = std::min(from, height_ - 1); y > to; --y)
            if (y >= 0)
                pixels_[static_cast<std::size_t>(y) * width_ + column] = pen;
    }

    void segment(int ramp, long long x0, long long x1) {
        // Rows 5 and 6 take the ramp's first pen, rows 4 to 1 and rows height - 8 to height - 2
        // take the following pens, and row 0 and the last row take the black frame pen. The rows
        // between are not drawn.
        const int t = 0, b = height_;
        horizontal(ramp + 0, t + 5, x0 + 1, x1 + 1);
        horizontal(ramp + 0, t + 6, x0 + 1, x1 + 1);
        for (int k = 1; k <= 4; ++k) {
            // Drawn backwards, this covers the same columns, x0 + 1 to x1, as the forward calls.
            horizontal(ramp + k, t + 5 - k, x1, x0);
            horizontal(ramp + k, b - 9 + k, x0 + 1, x1 + 1);
        }
        for (int k = 5; k <= 7; ++k)
            horizontal(ramp + k, b - 9 + k, x0 + 1, x1 + 1);
        horizontal(0, t, x0, x1);
        horizontal(0, b - 1, x1, x0);
    }

    std::vector<int> take() { return std::move(pixels_); }

private:
    int width_, height_;
    std::vector<int> pixels_;
};

} // namespace

std::vector<int> paintKeyframeBar(const KeyframeBarState& state) {
    const int width = std::max(state.width, 0), height = std::max(state.height, 0);
    Canvas canvas(width, height);
    if (width == 0 || height == 0)
        return canvas.take();

    const long long span = static_cast<long long>(state.upper) - state.lower;
    // An empty range has no frame to spread over the width: every frame maps to the left edge.
    auto column = [&](long long frame) -> long long {
        if (span <= 0)
            return 0;
        long long offset = frame - state.lower;
        // With range 0 to 100 over 200 columns, frame 30 maps to column 60; the product is 64-bit,
        // so it cannot overflow.
        return offset * width / span;
    };
    const long long p = state.position;
    const std::size_t count = state.segmentLengths.size();

    // The played pass.
    long long start = 0, x1 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        long long x0 = i == 0 ? 0 : x1;
        if (x0 > width)
            break;
        // Each interval spans its in-between frames plus its keyframe, so lengths 4 and 9 end at
        // frames 5 and 15.
        long long end = start + static_cast<long long>(state.segmentLengths[i]) + 1;
        // Clamping to the position makes every interval past it zero-width, so those intervals
        // draw nothing.
        x1 = column(std::min(end, p));
        canvas.segment(i % 2 == 0 ? PlayedEven : PlayedOdd, x0, x1);
        start = end;
    }

    // The remaining pass.
    start = 0;
    x1 = 0;
    bool first = true;
    for (std::size_t i = 0; i < count; ++i) {
        long long end = start + static_cast<long long>(state.segmentLengths[i]) + 1;
        long long previous = x1;
        x1 = column(end);
        start = end;
        // Intervals that end before the position are fully played and were drawn in the first
        // pass.
        if (end < p)
            continue;
        // The first remaining interval starts at the position's column, where the played part
        // stopped.
        long long x0 = first ? column(p) : previous;
        first = false;
        canvas.segment(i % 2 == 0 ? RemainingEven : RemainingOdd, x0, x1);
    }
    // The end mark sits one column left of the last interval's end, so a motion ending at the top
    // of the range stays inside the bar.
    if (count > 0)
        canvas.vertical(0, x1 - 1, height, 0);
    return canvas.take();
}
