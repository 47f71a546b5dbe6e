#pragma once
// What the robot's drawing walk asks of the drawing surface: the model-view matrix stack,
// the selection name stack, and the shapes. The view implements it with OpenGL; tests
// record the calls, so the transform chain is checked without a display.

#include "model/MatrixStack.h"

class rkShape;

class DrawTarget : public MatrixStack {
public:
    virtual void pushName(unsigned name) = 0;
    virtual void popName() = 0;
    virtual void loadName(unsigned name) = 0;

    // A node's shape at the current matrix; the body module in mesh modes uses drawBody.
    virtual void drawShape(rkShape& shape) = 0;
    virtual void drawBody(rkShape& shape) = 0;
};
