/*
 * Steps the colour-cycling light's three channels, each bouncing between 0 and 0.8.
 */
#include "view/CyclingLight.h"

#include <cmath>

const std::array<float, 3>& CyclingLight::advance() {
    constexpr float Top = 0.8f;
    for (int i = 0; i < 3; ++i) {
        color_[i] += step_[i];
        // At a bound the channel is clamped and its step turns inward: 0.79 + 0.03 gives 0.8 and a
        // step of -0.03.
        if (color_[i] > Top) {
            color_[i] = Top;
            step_[i] = -std::fabs(step_[i]);
        } else if (color_[i] < 0.0f) {
            color_[i] = 0.0f;
            step_[i] = std::fabs(step_[i]);
        }
    }
    return color_;
}
