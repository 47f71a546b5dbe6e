#include "platform/PanelFit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct FitCase {
    const char* name;
    ScreenPoint wanted;
    int width, height;
    ScreenRect mainWindow;
    ScreenRect area;
    ScreenPoint fitted; // worked out by hand
};

void PrintTo(const FitCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class PanelFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(PanelFit, NearestPlaceInsideTheAreaClearOfTheMainWindow) {
    const FitCase& c = GetParam();
    EXPECT_EQ(panelPositionNear(c.wanted, {0, 0, c.width, c.height}, c.mainWindow, c.area),
              c.fitted);
}

// The main window in the screen's top-left corner, 440 by 540 with its frame; its view
// lies at (0, 50), 440 by 480, so right = 440, top = 50, bottom = 530. The panels' frames:
// Motion Control 652 by 264, Pose Control 514 by 402, Contents Control 430 by 330.
const ScreenRect MainWindow{0, 0, 440, 540};
const ScreenRect Large{0, 0, 1280, 1024};
const ScreenRect Small{0, 0, 1024, 768};

INSTANTIATE_TEST_SUITE_P(
    At1280x1024, PanelFit,
    ::testing::Values(
        FitCase{"FitsAsAsked", {443, 20}, 652, 264, MainWindow, Large, {443, 20}},
        // Motion Control's first place, right + 433, top - 45: 1280 - 652 = 628.
        FitCase{"PastTheRightEdgeMovesLeft", {873, 5}, 652, 264, MainWindow, Large, {628, 5}},
        FitCase{
            "TitleBarAboveTheScreenMovesDown", {500, -30}, 652, 264, MainWindow, Large, {500, 0}},
        // Contents Control's first place, right - 5, bottom + 436: 1024 - 330 = 694.
        FitCase{"BelowTheScreenMovesUp", {435, 966}, 430, 330, MainWindow, Large, {435, 694}},
        // Right of the main window is 5 away, below it 140.
        FitCase{
            "OverlapGoesBesideTheMainWindow", {435, 400}, 430, 330, MainWindow, Large, {440, 400}},
        // A main window at (400, 200), 440 by 540: only below it is there room, at y = 740.
        FitCase{"OnlyRoomBelowTheMainWindow",
                {1273, 205},
                652,
                264,
                {400, 200, 440, 540},
                Large,
                {628, 740}},
        FitCase{"NoRoomClearOfTheMainWindowOverlapsIt",
                {1203, 55},
                652,
                264,
                {100, 100, 1100, 900},
                Large,
                {628, 55}},
        FitCase{"LargerThanTheAreaKeepsItsTitleBarOnIt", {50, 50}, 1400, 1100, {}, Large, {0, 0}},
        FitCase{"BelowATopPanel", {100, 0}, 300, 200, {}, {0, 24, 1280, 1000}, {100, 24}}));

INSTANTIATE_TEST_SUITE_P(
    At1024x768, PanelFit,
    ::testing::Values(
        // 440 + 652 > 1024: no place clear of the main window; 1024 - 652 = 372.
        FitCase{"MotionFirstOverlapsWhereNothingElseFits",
                {873, 5},
                652,
                264,
                MainWindow,
                Small,
                {372, 5}},
        // 1024 - 514 = 510, 768 - 402 = 366.
        FitCase{"PoseFirst", {873, 368}, 514, 402, MainWindow, Small, {510, 366}},
        // 768 - 330 = 438, which overlaps the main window; right of it there is room.
        FitCase{"ContentsFirst", {435, 966}, 430, 330, MainWindow, Small, {440, 438}},
        FitCase{"MotionLater", {443, -20}, 652, 264, MainWindow, Small, {372, 0}},
        FitCase{"PoseLater", {443, 343}, 514, 402, MainWindow, Small, {443, 343}},
        // right - 435 = 5, bottom + 46 = 576.
        FitCase{"ContentsLater", {5, 576}, 430, 330, MainWindow, Small, {440, 438}},
        // A 40-pixel task bar at the bottom: 728 - 330 = 398.
        FitCase{"ContentsLaterAboveATaskBar",
                {5, 576},
                430,
                330,
                MainWindow,
                {0, 0, 1024, 728},
                {440, 398}}));

} // namespace
