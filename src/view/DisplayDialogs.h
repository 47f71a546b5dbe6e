#pragma once
// The dialogs the display options open: the colour chooser and the number prompt. The
// windows answer through Qt; tests answer through a scripted double.

#include <array>
#include <optional>
#include <string>

struct ViewSettings;

// A chosen colour, 0 to 255 a channel.
struct ColorBytes {
    int red = 0;
    int green = 0;
    int blue = 0;
};

class DisplayDialogs {
public:
    virtual ~DisplayDialogs() = default;
    // The system's colour chooser with no starting colour; nothing when cancelled.
    virtual std::optional<ColorBytes> chooseColor() = 0;
    // One whole number under the label, starting at `value`; nothing when cancelled.
    virtual std::optional<int> askNumber(const std::string& label, int value) = 0;
};

// Each channel / 255, alpha 1.
std::array<float, 4> colorFromBytes(const ColorBytes& color);

// The three prompts of the second robot's placement: the offsets in tenths of a metre, the
// rotation in whole degrees. A cancelled prompt keeps its value; the next one still comes.
void askSecondRobotPlacement(DisplayDialogs& dialogs, ViewSettings& settings);
