#pragma once
// The View menu's display commands and the rules of their states: in a two-way or many-way
// choice the current item is checked and disabled and the others are enabled; a switch is
// checked while it is on.

#include "app/Command.h"

#include <optional>

// What the commands follow.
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

// The state of a display command; none for a command that does not follow the display.
// Set 2nd KORU, which carries no check mark, is never checked.
std::optional<ItemState> displayCommandState(Command command, const DisplayState& state);
bool hasCheckMark(Command command);
// The colour scheme a colour item sets; none for the other commands. Scheme 4 has no item.
std::optional<int> colorSchemeOf(Command command);
// The ground mode a ground item sets: 0 none, 1 grid, 2 plane, 3 textured plane.
std::optional<int> groundModeOf(Command command);
