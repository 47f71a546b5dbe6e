#include "panels/KeyframeBarPainting.h"

#include <gtest/gtest.h>

namespace {

int pixel(const std::vector<int>& pens, const KeyframeBarState& state, int x, int y) {
    return pens[static_cast<std::size_t>(y) * state.width + x];
}

// Ten columns over frames 0..10, two intervals of four in-between frames (keyframes at 0, 5, 10),
// the current frame on the middle keyframe: one column a frame.
KeyframeBarState twoSegmentsHalfPlayed() {
    KeyframeBarState state;
    state.width = 10;
    state.height = 16;
    state.lower = 0;
    state.upper = 10;
    state.position = 5;
    state.segmentLengths = {4, 4};
    return state;
}

constexpr int B = KeyframeBarBackground;

} // namespace

TEST(KeyframeBar, NoSegmentsIsSolidBlack) {
    KeyframeBarState state = twoSegmentsHalfPlayed();
    state.segmentLengths.clear();
    for (int pen : paintKeyframeBar(state))
        EXPECT_EQ(pen, B);
}

TEST(KeyframeBar, PixelsOfTwoSegmentsHalfPlayedMatchHandDrawing) {
    KeyframeBarState state = twoSegmentsHalfPlayed();
    std::vector<int> pens = paintKeyframeBar(state);

    // Row by row, worked out by hand: green ramp (17..24) in columns 1-5, blue odd ramp (9..16)
    // in 6-9, column 0 and the middle row 7 black, the end mark in column 9 (x1 = 10, minus one).
    const int rampRow[16] = {-1, 4, 3, 2, 1, 0, 0, -1, 1, 2, 3, 4, 5, 6, 7, -1};
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 10; ++x) {
            int expected;
            if (y == 0)
                expected = 0; // top frame line: columns x0..x1-1 of both segments
            else if (x == 9)
                expected = 0; // end mark
            else if (y == 15)
                expected = x == 0 ? B : 0; // bottom frame line: columns x0+1..x1
            else if (rampRow[y] < 0 || x == 0)
                expected = B;
            else if (x <= 5)
                expected = 17 + rampRow[y];
            else
                expected = 9 + rampRow[y];
            EXPECT_EQ(pixel(pens, state, x, y), expected) << "column " << x << " row " << y;
        }
    }
}

TEST(KeyframeBar, PositionZeroIsAllBlueWithAlternatingRamps) {
    KeyframeBarState state = twoSegmentsHalfPlayed();
    state.position = 0;
    std::vector<int> pens = paintKeyframeBar(state);
    EXPECT_EQ(pixel(pens, state, 3, 5), 1); // segment 0: the lighter blue ramp
    EXPECT_EQ(pixel(pens, state, 8, 5), 9); // segment 1: the other one
    EXPECT_EQ(pixel(pens, state, 5, 5), 1); // the last column of segment 0
    EXPECT_EQ(pixel(pens, state, 6, 14), 16);
}

TEST(KeyframeBar, PositionAtUpperEndIsAllGreen) {
    KeyframeBarState state = twoSegmentsHalfPlayed();
    state.position = 10;
    std::vector<int> pens = paintKeyframeBar(state);
    EXPECT_EQ(pixel(pens, state, 3, 5), 17);
    EXPECT_EQ(pixel(pens, state, 8, 5), 25);
    EXPECT_EQ(pixel(pens, state, 8, 14), 32);
}

TEST(KeyframeBar, NarrowBarAndEmptyRangeDrawWithoutFailing) {
    KeyframeBarState state;
    state.width = 3;
    state.height = 16;
    state.upper = 1000;
    state.position = 400;
    state.segmentLengths.assign(1024, 9);
    EXPECT_EQ(paintKeyframeBar(state).size(), 48u);

    state.upper = 0; // one keyframe: nothing to spread over the width
    state.position = 0;
    state.segmentLengths = {10};
    for (int pen : paintKeyframeBar(state))
        EXPECT_EQ(pen, B);

    state.width = 0;
    EXPECT_TRUE(paintKeyframeBar(state).empty());
}
