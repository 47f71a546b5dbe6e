#include "platform/BoxPlacement.h"

#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    const char* name;
    int width, height;
    ScreenRect asker;
    int x, y; // worked out by hand
};

void PrintTo(const PlacementCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class BoxPlacement : public ::testing::TestWithParam<PlacementCase> {};

// A 1280 by 1024 screen whose usable area starts below a 24-pixel panel.
const ScreenRect Area{0, 24, 1280, 1000};

TEST_P(BoxPlacement, CentresOnTheAskerAndStaysOnTheScreen) {
    const PlacementCase& c = GetParam();
    const ScreenPoint at = boxPositionOver(c.width, c.height, c.asker, Area);
    EXPECT_EQ(at.x, c.x);
    EXPECT_EQ(at.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxPlacement,
    ::testing::Values(
        // (300 - 200) / 2 = 50 in from the panel at 800; (400 - 100) / 2 = 150 below 300.
        PlacementCase{"CentredOnAPanel", 200, 100, {800, 300, 300, 400}, 850, 450},
        // Centred on a 440-wide window at 20 a 900-wide box would start at 20 - 230 = -210.
        PlacementCase{"WideBoxKeptOffTheLeftEdge", 900, 120, {20, 20, 440, 480}, 0, 200},
        // Centred it would start at 1200 - 50 = 1150 and end at 1450; kept, it ends at 1280.
        PlacementCase{"KeptOffTheRightEdge", 300, 100, {1200, 500, 200, 100}, 980, 500},
        // Above the usable area's top (24) and below its bottom (1024).
        PlacementCase{"KeptBelowTheTopPanel", 200, 100, {100, 0, 200, 50}, 100, 24},
        PlacementCase{"KeptAboveTheBottom", 200, 100, {100, 1000, 200, 100}, 100, 924},
        // Wider than the whole area: its left edge stays on the screen.
        PlacementCase{"WiderThanTheScreen", 1500, 100, {100, 100, 200, 200}, 0, 150}));

} // namespace
