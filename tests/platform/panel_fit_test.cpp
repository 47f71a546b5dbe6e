#include "platform/PanelFit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Title bars of 20 rows; the main window's menu bar and tool bar take 50 rows below its title.
constexpr int TitleBar = 20;
constexpr int MainBars = 50;

WindowOnScreen mainAt(ScreenRect frame) {
    return {frame, TitleBar, MainBars};
}
WindowOnScreen panelAt(ScreenRect frame) {
    return {frame, TitleBar, 0};
}
WindowOnScreen panelOf(int width, int height) {
    return panelAt({0, 0, width, height});
}

struct FitCase {
    const char* name;
    ScreenPoint wanted;
    int width, height;
    WindowOnScreen mainWindow;
    std::vector<WindowOnScreen> panels;
    ScreenRect area;
    ScreenPoint fitted;                      // worked out by hand
    std::vector<ScreenRect> neighbours = {}; // the other monitors' usable areas
};

void PrintTo(const FitCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class PanelFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(PanelFit, NearestPlaceInsideTheAreaHidingTheLeast) {
    const FitCase& c = GetParam();
    EXPECT_EQ(panelPositionAmong(c.wanted, panelOf(c.width, c.height), c.mainWindow, c.panels,
                                 c.area, c.neighbours),
              c.fitted);
}

// The main window in the screen's top-left corner, 440 by 540 with its frame: its title bar
// and bars take rows 0 to 70, its view lies at (0, 50), 440 by 480, so right = 440, top = 50,
// bottom = 530. The panels' frames: Motion Control 652 by 264, Pose Control 514 by 402,
// Contents Control 430 by 330.
const WindowOnScreen MainWindow = mainAt({0, 0, 440, 540});
const ScreenRect Large{0, 0, 1280, 1024};
const ScreenRect Small{0, 0, 1024, 768};

INSTANTIATE_TEST_SUITE_P(
    At1280x1024, PanelFit,
    ::testing::Values(
        FitCase{"FitsAsAsked", {443, 20}, 652, 264, MainWindow, {}, Large, {443, 20}},
        // Motion Control's first place, right + 433, top - 45: 1280 - 652 = 628.
        FitCase{"PastTheRightEdgeMovesLeft", {873, 5}, 652, 264, MainWindow, {}, Large, {628, 5}},
        FitCase{"TitleBarAboveTheScreenMovesDown",
                {500, -30},
                652,
                264,
                MainWindow,
                {},
                Large,
                {500, 0}},
        // Contents Control's first place, right - 5, bottom + 436: 1024 - 330 = 694.
        FitCase{"BelowTheScreenMovesUp", {435, 966}, 430, 330, MainWindow, {}, Large, {435, 694}},
        // Right of the main window is 5 away, below it 140.
        FitCase{"OverlapGoesBesideTheMainWindow",
                {435, 400},
                430,
                330,
                MainWindow,
                {},
                Large,
                {440, 400}},
        // A main window at (400, 200), 440 by 540: only below it is there room, at y = 740.
        FitCase{"OnlyRoomBelowTheMainWindow",
                {1273, 205},
                652,
                264,
                mainAt({400, 200, 440, 540}),
                {},
                Large,
                {628, 740}},
        // A main window at (100, 100), 1100 by 900, its title bar and bars on rows 100 to 170:
        // every place covers it. Above them there are only 100 rows, and 652 columns reach past
        // the 100 left of it or the 80 right of it, so the panel goes below row 170 and covers
        // the least of the body, 552 columns at x = 0 by 240 rows at y = 1024 - 264 = 760.
        FitCase{"NoRoomClearOfTheMainWindowCoversTheLeastOfItsBody",
                {1203, 55},
                652,
                264,
                mainAt({100, 100, 1100, 900}),
                {},
                Large,
                {0, 760}},
        FitCase{
            "LargerThanTheAreaKeepsItsTitleBarOnIt", {50, 50}, 1400, 1100, {}, {}, Large, {0, 0}},
        FitCase{"BelowATopPanel", {100, 0}, 300, 200, {}, {}, {0, 24, 1280, 1000}, {100, 24}}));

INSTANTIATE_TEST_SUITE_P(
    At1024x768, PanelFit,
    ::testing::Values(
        // 440 + 652 > 1024 and 540 + 264 > 768: every place covers the main window; below its
        // bars (row 70) the least, in the bottom right corner, (1024 - 652, 768 - 264) =
        // (372, 504): 68 by 36 of its body.
        FitCase{"MotionFirstCoversTheLeastOfTheMainWindowsBody",
                {873, 5},
                652,
                264,
                MainWindow,
                {},
                Small,
                {372, 504}},
        // 1024 - 514 = 510, 768 - 402 = 366.
        FitCase{"PoseFirst", {873, 368}, 514, 402, MainWindow, {}, Small, {510, 366}},
        // 768 - 330 = 438, which overlaps the main window; right of it there is room.
        FitCase{"ContentsFirst", {435, 966}, 430, 330, MainWindow, {}, Small, {440, 438}},
        // At the top it would cover 68 columns of the title bar: it goes down, as above.
        FitCase{"MotionLaterKeepsTheTitleBarClear",
                {443, -20},
                652,
                264,
                MainWindow,
                {},
                Small,
                {372, 504}},
        FitCase{"PoseLater", {443, 343}, 514, 402, MainWindow, {}, Small, {443, 343}},
        // right - 435 = 5, bottom + 46 = 576.
        FitCase{"ContentsLater", {5, 576}, 430, 330, MainWindow, {}, Small, {440, 438}},
        // A 40-pixel task bar at the bottom: 728 - 330 = 398.
        FitCase{"ContentsLaterAboveATaskBar",
                {5, 576},
                430,
                330,
                MainWindow,
                {},
                {0, 0, 1024, 728},
                {440, 398}},
        // The main window in the bottom left corner, its title bar on rows 228 to 248 and its
        // bars down to 298. Above it the 228 rows are too few, right of it the 584 columns too
        // narrow. At the top, 68 columns of the title bar would be hidden; below row 298 the
        // panel covers 68 by 264 of the body wherever it lies, nearest the place asked for at
        // y = 298.
        FitCase{"TheMainWindowsTitleBarAndBarsBeforeItsBody",
                {873, 183},
                652,
                264,
                mainAt({0, 228, 440, 540}),
                {},
                Small,
                {372, 298}},
        // The main window as tall as the screen; a panel right of it on rows 268 to 768 with
        // its title bar on rows 268 to 288. A 500 by 400 panel right of the main window covers
        // that panel; at the top the least of it, 132 rows, but with its title bar. Below the
        // title bar, from row 288, nothing but its body is covered, which comes before the main
        // window's view.
        FitCase{"APanelsTitleBarBeforeItsBodyAndItsBodyBeforeTheView",
                {443, 10},
                500,
                400,
                mainAt({0, 0, 440, 768}),
                {panelAt({440, 268, 584, 500})},
                Small,
                {443, 288}}));

// Two monitors of 1280 by 1024 side by side, the main window on the left one at (419, 274),
// 440 by 540: its view's right at 859, top at 324.
const ScreenRect LeftMonitor{0, 0, 1280, 1024};
const ScreenRect RightMonitor{1280, 0, 1280, 1024};
const WindowOnScreen MainWindowOnTheLeft = mainAt({419, 274, 440, 540});

INSTANTIATE_TEST_SUITE_P(
    TwoMonitors, PanelFit,
    ::testing::Values(
        // Motion Control's first place, right + 433, top - 45, lies on the right monitor, which
        // holds it whole.
        FitCase{"OnTheNeighbourAsAsked",
                {1292, 279},
                652,
                264,
                MainWindowOnTheLeft,
                {},
                LeftMonitor,
                {1292, 279},
                {RightMonitor}},
        // Asked for at (2200, 100) it runs past the right monitor's edge: 2560 - 652 = 1908.
        FitCase{"KeptWhollyOnTheNeighbour",
                {2200, 100},
                652,
                264,
                {},
                {},
                LeftMonitor,
                {1908, 100},
                {RightMonitor}},
        // Asked for at (1000, 100) it would lie across the two monitors: wholly on the right one
        // it is 280 away, on the left one (1280 - 652 = 628) 372.
        FitCase{"AcrossTwoMonitorsGoesWhollyOnTheNearer",
                {1000, 100},
                652,
                264,
                {},
                {},
                LeftMonitor,
                {1280, 100},
                {RightMonitor}},
        // At (700, 100) the left monitor is nearer: 72 away, the right 580.
        FitCase{"AcrossTwoMonitorsStaysOnTheNearer",
                {700, 100},
                652,
                264,
                {},
                {},
                LeftMonitor,
                {628, 100},
                {RightMonitor}},
        // The view's right edge 10 short of the right monitor: Motion Control's later place,
        // right + 3, top - 70, runs onto the right monitor, where it covers nothing at x = 1280;
        // on the left one it would cover the main window, at (828, 300) 442 by 501 with its
        // bars down to row 371.
        FitCase{"BesideAViewAtTheMonitorsEdgeOnTheNeighbour",
                {1273, 230},
                652,
                264,
                mainAt({828, 300, 442, 501}),
                {},
                LeftMonitor,
                {1280, 230},
                {RightMonitor}},
        // A main window at (400, 200), 870 by 724: a Contents Control of 585 by 330 asked for at
        // its later place, right - 435, bottom + 46, lies below the monitors; as near as they
        // let it, at (835, 1024 - 330 = 694), it lies across them. The left monitor has no room
        // beside the main window (400 columns left of it, 200 rows above it); wholly on the
        // right one it covers nothing at x = 1280.
        FitCase{"BelowTheMonitorsAndAcrossThemOnTheNeighbour",
                {835, 970},
                585,
                330,
                mainAt({400, 200, 870, 724}),
                {},
                LeftMonitor,
                {1280, 694},
                {RightMonitor}},
        // Asked for wholly on a left monitor of 1280 by 300 that the main window fills, it never
        // goes on the right one, though it covers the main window wherever it lies: as low as
        // the monitor lets it, 300 - 264 = 36, over the least of its bars (rows 20 to 70).
        FitCase{"OnlyWhereItReachesOntoTheNeighbour",
                {100, 100},
                652,
                264,
                mainAt({0, 0, 1280, 300}),
                {},
                {0, 0, 1280, 300},
                {100, 36},
                {RightMonitor}},
        // Without the neighbour the same place is kept on the main window's monitor: at
        // 1280 - 652 = 628 it would cover the main window's title bar (rows 274 to 294); it goes
        // up to end on the title bar's first row, 274 - 264 = 10, clear of the main window.
        FitCase{"WithoutTheNeighbourOnTheMainWindowsMonitor",
                {1292, 279},
                652,
                264,
                MainWindowOnTheLeft,
                {},
                LeftMonitor,
                {628, 10}}));

} // namespace

namespace {

struct TogetherCase {
    const char* name;
    std::vector<PanelRequest> panels; // Motion Control, Pose Control, Contents Control
    WindowOnScreen mainWindow;
    ScreenRect area;
    std::vector<ScreenPoint> placed; // worked out by hand
};

void PrintTo(const TogetherCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class PanelsTogether : public ::testing::TestWithParam<TogetherCase> {};

TEST_P(PanelsTogether, KeepEveryTitleBarClearThenTheViewThenOneAnother) {
    const TogetherCase& c = GetParam();
    EXPECT_EQ(panelPositionsTogether(c.panels, c.mainWindow, {}, c.area), c.placed);
}

// The panels' frames as above: Motion Control 652 by 264, Pose Control 514 by 402, Contents
// Control 430 by 330.
PanelRequest motionAt(ScreenPoint wanted) {
    return {wanted, panelOf(652, 264)};
}
PanelRequest poseAt(ScreenPoint wanted) {
    return {wanted, panelOf(514, 402)};
}
PanelRequest contentsAt(ScreenPoint wanted) {
    return {wanted, panelOf(430, 330)};
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PanelsTogether,
    ::testing::Values(
        // A window manager puts the main window, 441 by 485 with its frame, in the bottom right
        // corner of 1024 by 768: the strip left of it is 583 wide, the band above it 283 high.
        // Its view: right 1023, top 360, bottom 740, so the first places are (1456, 315),
        // (1456, 678) and (1018, 1176).
        // Motion Control: 652 > 583, so only the band fits it, at most 283 - 264 = 19 high, as
        // far right as the screen lets it, 1024 - 652 = 372. Pose Control: the strip, 583 - 514
        // = 69, as low as the screen lets it, 768 - 402 = 366. Contents Control fits nowhere
        // clear; over the main window it would cover its view. Between Motion Control's title
        // bar and Pose Control's, from row 20 at most to row 366 at least, it covers 430 - 372 =
        // 58 columns of Motion Control's body; below Pose Control's title bar, 361 columns of
        // Pose Control's body over 330 rows. So Motion Control goes up to row 0 and Contents
        // Control as low as Pose Control's title bar lets it, 366 - 330 = 36, at x = 0: 58 by
        // 228 rows of Motion Control covered.
        TogetherCase{"MainWindowInTheBottomRightCornerOf1024x768",
                     {motionAt({1456, 315}), poseAt({1456, 678}), contentsAt({1018, 1176})},
                     mainAt({583, 283, 441, 485}),
                     Small,
                     {{372, 0}, {69, 366}, {0, 36}}},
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
                     mainAt({100, 100, 440, 540}),
                     Large,
                     {{543, 80}, {543, 443}, {105, 676}}},
        // Two panels as wide as a screen of 1000 by 500 and 300 high, no main window. As asked,
        // the first would lie on rows 200 to 500 and the second, anywhere on the screen, over
        // the first one's title bar. The first goes to its next place, the top, and the second
        // below its title bar, over the least of its body: as low as the screen lets it, 200.
        TogetherCase{"APanelMovesSoThatTheNextKeepsItsTitleBarClear",
                     {{{0, 200}, panelOf(1000, 300)}, {{0, 0}, panelOf(1000, 300)}},
                     {},
                     {0, 0, 1000, 500},
                     {{0, 0}, {0, 200}}},
        // No main window on 1000 by 450: a panel of 600 by 200 asked for at (200, 100) and one
        // of 400 by 300 at (600, 100). Each as near as it can: the first as asked, the second
        // below the first one's title bar at y = 150 at most, over 200 columns of its body
        // wherever it lies, nearest at (600, 150). Side by side they cover nothing: the first
        // 200 to the left, at (0, 100), the second then as asked.
        TogetherCase{"ThePanelsOfARoundCoverOneAnotherTheLeast",
                     {{{200, 100}, panelOf(600, 200)}, {{600, 100}, panelOf(400, 300)}},
                     {},
                     {0, 0, 1000, 450},
                     {{0, 100}, {600, 100}}}));

} // namespace
