#pragma once
// What a shape's drawing asks of the drawing surface: matrix moves, material colours, meshes,
// spheres, partial disks, box faces and the projection of a point to the window. The view
// implements it with OpenGL; tests record the calls.

#include "model/MatrixStack.h"
#include "model/ShapeColors.h"

#include <array>
#include <optional>

struct rkodModel;
struct rkMeshSlot;

enum class BoxPrimitive { Quads, Lines };

class ShapeCanvas : public MatrixStack {
public:
    // Front-face ambient and diffuse material.
    virtual void material(const rkColor& color) = 0;
    virtual void specular(const rkColor& color, float shininess) = 0;

    // Replays the slot's display list, compiling it at the first call.
    virtual void drawMesh(rkMeshSlot& slot) = 0;
    // Draws a mesh without a display list.
    virtual void drawMeshDirect(const rkodModel& model) = 0;
    virtual void sphere(double radius, int slices, int stacks) = 0;
    virtual void partialDisk(double inner, double outer, int slices, int loops, double start,
                             double sweep) = 0;
    // One face of a box as one primitive run: a quadrilateral, or two separate segments
    // (first with second corner, third with fourth). The normal goes before every corner.
    virtual void boxFace(BoxPrimitive kind, const std::array<double, 3>& normal,
                         const std::array<std::array<double, 3>, 4>& corners) = 0;

    // Window x and y of a point of the current model-view frame.
    virtual std::optional<std::array<double, 2>> project(double x, double y, double z) = 0;
};
