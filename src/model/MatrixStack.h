#pragma once
// The model-view matrix moves that both the robot's drawing walk and a shape's drawing ask of
// the drawing surface.

class MatrixStack {
public:
    virtual ~MatrixStack() = default;

    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void translate(double x, double y, double z) = 0;
    // Degrees about the axis (x, y, z).
    virtual void rotate(double degrees, double x, double y, double z) = 0;
};
