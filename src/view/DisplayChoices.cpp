/*
 * Maps the View menu's display commands to the values they set and to their menu state.
 * colorSchemeOf and groundModeOf give each item's value. displayCommandState checks those two
 * first, so every colour and ground item is a choice against the current value; it then handles
 * the remaining commands one by one. hasCheckMark only asks whether any state comes back, using a
 * default DisplayState.
 */
#include "view/DisplayChoices.h"

namespace {

// A choice item is disabled while it is the current one, so picking it again is not offered.
ItemState choice(bool current) {
    return {.enabled = !current, .checked = current};
}

ItemState toggle(bool on) {
    return {.enabled = true, .checked = on};
}

} // namespace

std::optional<int> colorSchemeOf(Command command) {
    switch (command) {
    case Command::ColorTarvik:
        return 0;
    case Command::ColorGold:
        return 1;
    case Command::ColorSilver:
        return 2;
    case Command::ColorBlack:
        return 3;
    case Command::ColorWhite:
        // No command sets scheme 4, so White is 5 rather than 4.
        return 5;
    case Command::ColorOrange:
        return 6;
    case Command::ColorUser:
        return 7;
    default:
        return std::nullopt;
    }
}

std::optional<int> groundModeOf(Command command) {
    switch (command) {
    case Command::GroundNone:
        return 0;
    case Command::GroundWireframe:
        return 1;
    case Command::GroundSolid:
        return 2;
    case Command::GroundTexture:
        return 3;
    default:
        return std::nullopt;
    }
}

// The default state is passed only to learn whether the command has a display state at all; the
// checked value it gives is ignored.
bool hasCheckMark(Command command) {
    return command != Command::Set2ndKoru && displayCommandState(command, {});
}

std::optional<ItemState> displayCommandState(Command command, const DisplayState& state) {
    if (const std::optional<int> scheme = colorSchemeOf(command))
        return choice(state.colorScheme == *scheme);
    if (const std::optional<int> mode = groundModeOf(command))
        return choice(state.groundMode == *mode);
    switch (command) {
    case Command::Shade:
        return choice(state.renderShaded != 0);
    case Command::Wireframe:
        return choice(state.renderShaded == 0);
    // Only the low-polygon meshes ship: neither quality can be chosen.
    case Command::LowPolygonModel:
        return ItemState{.enabled = false, .checked = state.modelType == 1};
    case Command::HighQualityModel:
        return ItemState{.enabled = false, .checked = state.modelType == 2};
    case Command::TwinKorus:
        return toggle(state.secondRobot);
    case Command::Set2ndKoru:
        // Usable only while the second robot is shown.
        return ItemState{.enabled = state.secondRobot, .checked = false};
    case Command::ThirdKoru:
        // The third robot can be switched only while the second is shown, but its check follows
        // its own flag even while disabled.
        return ItemState{.enabled = state.secondRobot, .checked = state.thirdRobot};
    case Command::PinkBall:
        return toggle(state.ballShown);
    case Command::EnableSpotlight:
        return toggle(state.spotlight);
    default:
        return std::nullopt;
    }
}
