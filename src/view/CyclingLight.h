#pragma once
// The colour of the second, colour-cycling light: each channel walks up and down between
// 0 and 0.8 at its own step, one step per drawn scene, keeping its phase while switched off.

#include <array>

class CyclingLight {
public:
    // Moves each channel one step and returns red, green, blue.
    const std::array<float, 3>& advance();
    const std::array<float, 3>& color() const { return color_; }

private:
    std::array<float, 3> color_{0.0f, 0.3f, 0.8f};
    std::array<float, 3> step_{0.01f, 0.02f, 0.03f};
};
