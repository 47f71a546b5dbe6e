#include "platform/PanelFit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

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
    EXPECT_EQ(panelPositionAmong(c.wanted, {0, 0, c.width, c.height}, c.mainWindow, {}, c.area),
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
        // A main window at (100, 100), 1100 by 900: every place covers it, least in the top
        // left corner, 552 by 164 (the top right corner covers 572 by 164).
        FitCase{"NoRoomClearOfTheMainWindowCoversItLeast",
                {1203, 55},
                652,
                264,
                {100, 100, 1100, 900},
                Large,
                {0, 0}},
        FitCase{"LargerThanTheAreaKeepsItsTitleBarOnIt", {50, 50}, 1400, 1100, {}, Large, {0, 0}},
        FitCase{"BelowATopPanel", {100, 0}, 300, 200, {}, {0, 24, 1280, 1000}, {100, 24}}));

INSTANTIATE_TEST_SUITE_P(
    At1024x768, PanelFit,
    ::testing::Values(
        // 440 + 652 > 1024 and 540 + 264 > 768: every place covers the main window, least in
        // the bottom right corner, (1024 - 652, 768 - 264) = (372, 504): 68 by 36.
        FitCase{"MotionFirstCoversTheMainWindowLeast",
                {873, 5},
                652,
                264,
                MainWindow,
                Small,
                {372, 504}},
        // 1024 - 514 = 510, 768 - 402 = 366.
        FitCase{"PoseFirst", {873, 368}, 514, 402, MainWindow, Small, {510, 366}},
        // 768 - 330 = 438, which overlaps the main window; right of it there is room.
        FitCase{"ContentsFirst", {435, 966}, 430, 330, MainWindow, Small, {440, 438}},
        FitCase{"MotionLater", {443, -20}, 652, 264, MainWindow, Small, {372, 504}},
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

namespace {

// A panel to place with the others: the top-left corner its owner asks for, its frame's size.
struct PanelRequest {
    ScreenPoint wanted;
    int width = 0, height = 0;
};

// The panels placed one after another beside the main window, as the program places them in
// one round: each among those placed before it.
std::vector<ScreenPoint> placedTogether(const std::vector<PanelRequest>& panels,
                                        const ScreenRect& mainWindow, const ScreenRect& area) {
    std::vector<ScreenPoint> places;
    std::vector<ScreenRect> placed;
    for (const PanelRequest& panel : panels) {
        const ScreenPoint at = panelPositionAmong(panel.wanted, {0, 0, panel.width, panel.height},
                                                  mainWindow, placed, area);
        places.push_back(at);
        placed.push_back({at.x, at.y, panel.width, panel.height});
    }
    return places;
}

struct TogetherCase {
    const char* name;
    std::vector<PanelRequest> panels; // Motion Control, Pose Control, Contents Control
    ScreenRect mainWindow;
    ScreenRect area;
    std::vector<ScreenPoint> placed; // worked out by hand
};

void PrintTo(const TogetherCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class PanelsTogether : public ::testing::TestWithParam<TogetherCase> {};

TEST_P(PanelsTogether, TakeTheFreeRoomAndOverlapOneAnotherBeforeTheMainWindow) {
    const TogetherCase& c = GetParam();
    EXPECT_EQ(placedTogether(c.panels, c.mainWindow, c.area), c.placed);
}

// The panels' frames as above: Motion Control 652 by 264, Pose Control 514 by 402, Contents
// Control 430 by 330.
PanelRequest motionAt(ScreenPoint wanted) {
    return {wanted, 652, 264};
}
PanelRequest poseAt(ScreenPoint wanted) {
    return {wanted, 514, 402};
}
PanelRequest contentsAt(ScreenPoint wanted) {
    return {wanted, 430, 330};
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PanelsTogether,
    ::testing::Values(
        // A window manager puts the main window, 441 by 485 with its frame, in the bottom right
        // corner of 1024 by 768: the strip left of it is 583 wide, the band above it 283 high.
        // Its view: right 1023, top 360, bottom 740, so the first places are (1456, 315),
        // (1456, 678) and (1018, 1176).
        // Motion Control: 652 > 583, so only the band fits it, at 283 - 264 = 19, as far right
        // as the screen lets it, 1024 - 652 = 372. Pose Control: the strip, 583 - 514 = 69,
        // as low as the screen lets it, 768 - 402 = 366. Contents Control: only x <= 583 - 430
        // = 153 is clear of the main window, and there it covers Motion Control or Pose
        // Control: at x = 0 it covers (0 + 430 - 372) = 58 columns of Motion Control times
        // (283 - max(y, 19)) rows, plus (430 - 69) = 361 columns of Pose Control times
        // max(0, y + 330 - 366) rows, least at y = 366 - 330 = 36: 58 x 247.
        TogetherCase{"MainWindowInTheBottomRightCornerOf1024x768",
                     {motionAt({1456, 315}), poseAt({1456, 678}), contentsAt({1018, 1176})},
                     {583, 283, 441, 485},
                     Small,
                     {{372, 19}, {69, 366}, {0, 36}}},
        // The same under a window manager's frames: Motion Control 654 by 290, Pose Control
        // 516 by 428, Contents Control 587 by 335 (a border of 1 and a title bar of 26). Motion
        // Control fits neither the band (290 > 283) nor the strip (654 > 583): it covers the
        // least of the main window in the top left corner, (0 + 654 - 583) by (0 + 290 - 283)
        // = 71 by 7. Pose Control is clear of it at x <= 583 - 516 = 67 and clear of Motion
        // Control below y = 290: nearest the place asked for at (67, 768 - 428 = 340).
        // Contents Control covers (x + 587 - 583) by (y + 335 - 283) of the main window at
        // best, least at (0, 0): 4 by 52, over Motion Control.
        TogetherCase{"UnderFramesNothingFitsBesideTheMainWindowOf1024x768",
                     {{{1456, 315}, 654, 290}, {{1456, 678}, 516, 428}, {{1018, 1176}, 587, 335}},
                     {583, 283, 441, 485},
                     Small,
                     {{0, 0}, {67, 340}, {0, 0}}},
        // The main window in the top left corner of 1280 by 1024, its view's right at 440,
        // top at 50, bottom at 530: Motion Control and Pose Control end at the screen's right
        // edge as their first places ask, 1280 - 652 = 628 and 1280 - 514 = 766, one above
        // the other (5 + 264 <= 368). Contents Control's first place (435, 966) ends at the
        // screen's bottom, 1024 - 330 = 694, where it would cover Pose Control. Clear of Pose
        // Control it must end left of it, x <= 766 - 430 = 336, or lie above y = 368 - 330 =
        // 38, where it covers Motion Control or the main window; left of x = 336 it is clear
        // of the main window below 540, and nearest at (336, 694).
        TogetherCase{"MainWindowInTheTopLeftCornerOf1280x1024",
                     {motionAt({873, 5}), poseAt({873, 368}), contentsAt({435, 966})},
                     MainWindow,
                     Large,
                     {{628, 5}, {766, 368}, {336, 694}}},
        // Every later place, the main window at (100, 100): its view's right at 540, top at
        // 150, bottom at 630. Motion Control at (543, 80), Pose Control at (543, 443): they
        // fit as asked. Contents Control at (105, 676) fits below the main window.
        TogetherCase{"LaterPlacesThatFitStayAsAsked",
                     {motionAt({543, 80}), poseAt({543, 443}), contentsAt({105, 676})},
                     {100, 100, 440, 540},
                     Large,
                     {{543, 80}, {543, 443}, {105, 676}}}));

} // namespace
