#include "view/DisplayChoices.h"

namespace {

ItemState choice(bool current) {
    return {.enabled = !current, .checked = current};
}

ItemState toggle(bool on) {
    return {.enabled = true, .checked = on};
}

} // namespace

std::optional<int> colorSchemeOf(DisplayItem item) {
    switch (item) {
    case DisplayItem::ColorTarvik:
        return 0;
    case DisplayItem::ColorGold:
        return 1;
    case DisplayItem::ColorSilver:
        return 2;
    case DisplayItem::ColorBlack:
        return 3;
    case DisplayItem::ColorWhite:
        return 5;
    case DisplayItem::ColorOrange:
        return 6;
    case DisplayItem::ColorUser:
        return 7;
    default:
        return std::nullopt;
    }
}

std::optional<int> groundModeOf(DisplayItem item) {
    switch (item) {
    case DisplayItem::GroundNone:
        return 0;
    case DisplayItem::GroundWireframe:
        return 1;
    case DisplayItem::GroundSolid:
        return 2;
    case DisplayItem::GroundTexture:
        return 3;
    default:
        return std::nullopt;
    }
}

bool hasCheckMark(DisplayItem item) {
    return item != DisplayItem::Set2ndKoru;
}

ItemState displayItemState(DisplayItem item, const DisplayState& state) {
    if (const std::optional<int> scheme = colorSchemeOf(item))
        return choice(state.colorScheme == *scheme);
    if (const std::optional<int> mode = groundModeOf(item))
        return choice(state.groundMode == mode);
    switch (item) {
    case DisplayItem::Shade:
        return choice(state.renderShaded != 0);
    case DisplayItem::Wireframe:
        return choice(state.renderShaded == 0);
    // Only the low-polygon meshes ship: neither quality can be chosen.
    case DisplayItem::LowPolygonModel:
        return {.enabled = false, .checked = state.modelType == 1};
    case DisplayItem::HighQualityModel:
        return {.enabled = false, .checked = state.modelType == 2};
    case DisplayItem::TwinKorus:
        return toggle(state.secondRobot);
    case DisplayItem::Set2ndKoru:
        return {.enabled = state.secondRobot, .checked = false};
    case DisplayItem::ThirdKoru:
        return {.enabled = state.secondRobot, .checked = state.thirdRobot};
    case DisplayItem::PinkBall:
        return toggle(state.ballShown);
    case DisplayItem::EnableSpotlight:
        return toggle(state.spotlight);
    default:
        return {};
    }
}
