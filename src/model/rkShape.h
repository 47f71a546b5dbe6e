#pragma once
// The drawable of one node of the robot model: its colour, box and mesh set (CGmodel id).

#include <array>

class rkShape {
public:
    rkShape() = default;

    void setColor(float red, float green, float blue) { color_ = {red, green, blue, 1.0f}; }
    void setBox(double a, double b, double c, double d, double e, double f) {
        box_ = {a, b, c, d, e, f};
    }
    void setCGModel(int id) { cgModel_ = id; }
    void highlight() { highlighted_ = 1; }

    const std::array<float, 4>& color() const { return color_; }
    const std::array<double, 6>& box() const { return box_; }
    int cgModel() const { return cgModel_; }
    bool isHighlighted() const { return highlighted_ != 0; }
    void clearHighlight() { highlighted_ = 0; }

private:
    std::array<float, 4> color_{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<double, 6> box_{};
    int highlighted_ = 0;
    int cgModel_ = 0;
};
