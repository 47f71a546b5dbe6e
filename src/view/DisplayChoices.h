#pragma once
// The View menu's display items and the rules of their states: in a two-way or many-way
// choice the current item is checked and disabled and the others are enabled; a switch is
// checked while it is on.

#include <optional>

enum class DisplayItem {
    Shade,
    Wireframe,
    LowPolygonModel,
    HighQualityModel,
    ColorTarvik,
    ColorGold,
    ColorSilver,
    ColorBlack,
    ColorWhite,
    ColorOrange,
    ColorUser,
    GroundNone,
    GroundWireframe,
    GroundSolid,
    GroundTexture,
    TwinKorus,
    Set2ndKoru,
    ThirdKoru,
    PinkBall,
    EnableSpotlight,
};

// What the items follow.
struct DisplayState {
    int renderShaded = 1;
    int modelType = 1;
    int colorScheme = 1;
    int groundMode = 3;
    bool secondRobot = false;
    bool thirdRobot = false;
    bool ballShown = false;
    bool spotlight = false;
};

struct ItemState {
    bool enabled = true;
    bool checked = false;
    bool operator==(const ItemState&) const = default;
};

ItemState displayItemState(DisplayItem item, const DisplayState& state);
// Items that only act carry no check mark: Set 2nd KORU.
bool hasCheckMark(DisplayItem item);
// The colour scheme a colour item sets; none for the other items. Scheme 4 has no item.
std::optional<int> colorSchemeOf(DisplayItem item);
// The ground mode a ground item sets: 0 none, 1 grid, 2 plane, 3 textured plane.
std::optional<int> groundModeOf(DisplayItem item);
