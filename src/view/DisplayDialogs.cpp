/*
 * Turns a chosen colour into floats and runs the second robot's three placement prompts in order.
 * Each prompt writes its value back only when it is answered.
 */
#include "view/DisplayDialogs.h"

#include "view/ViewSettings.h"

std::array<float, 4> colorFromBytes(const ColorBytes& color) {
    return {static_cast<float>(color.red) / 255.0f, static_cast<float>(color.green) / 255.0f,
            static_cast<float>(color.blue) / 255.0f, 1.0f};
}

void askSecondRobotPlacement(DisplayDialogs& dialogs, ViewSettings& settings) {
    // The starting values are truncated toward zero, as the values shown always were.
    if (const std::optional<int> x =
            dialogs.askNumber("X Offset", static_cast<int>(settings.secondOffsetX * 10)))
        settings.secondOffsetX = static_cast<float>(*x * 0.1);
    if (const std::optional<int> z =
            dialogs.askNumber("Z Offset", static_cast<int>(settings.secondOffsetZ * 10)))
        settings.secondOffsetZ = static_cast<float>(*z * 0.1);
    if (const std::optional<int> rotation =
            dialogs.askNumber("X Rotation", static_cast<int>(settings.secondRotation)))
        settings.secondRotation = static_cast<float>(*rotation);
}
