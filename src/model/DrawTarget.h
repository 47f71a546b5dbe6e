#pragma once
// What the robot's drawing walk asks of the drawing surface: the model-view matrix stack,
// the selection name stack, and the shapes. The view implements it with OpenGL; tests
// record the calls, so the transform chain is checked without a display.

class rkShape;

class DrawTarget {
public:
    virtual ~DrawTarget() = default;

    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void translate(double x, double y, double z) = 0;
    // Degrees about the axis (x, y, z).
    virtual void rotate(double degrees, double x, double y, double z) = 0;

    virtual void pushName(unsigned name) = 0;
    virtual void popName() = 0;
    virtual void loadName(unsigned name) = 0;

    // A node's shape at the current matrix; the body module in mesh modes uses drawBody.
    virtual void drawShape(rkShape& shape) = 0;
    virtual void drawBody(rkShape& shape) = 0;
};
