#pragma once
// The robot's drawing into the current OpenGL context: the tree walk's matrix and name
// calls, and what the shapes draw. Meshes are compiled into display lists at their first draw;
// spheres and disks are drawn directly, so that selection-mode picking stays safe on Mesa.

#include "model/DrawTarget.h"
#include "model/ShapeCanvas.h"

class Prompter;

class GLDrawTarget : public DrawTarget, public ShapeCanvas {
public:
    // Needs the context current.
    GLDrawTarget();
    ~GLDrawTarget() override;
    GLDrawTarget(const GLDrawTarget&) = delete;
    GLDrawTarget& operator=(const GLDrawTarget&) = delete;

    void pushMatrix() override;
    void popMatrix() override;
    void translate(double x, double y, double z) override;
    void rotate(double degrees, double x, double y, double z) override;

    void pushName(unsigned name) override;
    void popName() override;
    void loadName(unsigned name) override;
    void drawShape(rkShape& shape) override;
    void drawBody(rkShape& shape) override;

    void material(const rkColor& color) override;
    void specular(const rkColor& color, float shininess) override;
    void drawMesh(rkMeshSlot& slot) override;
    void drawMeshDirect(const rkodModel& model) override;
    void sphere(double radius, int slices, int stacks) override;
    void partialDisk(double inner, double outer, int slices, int loops, double start,
                     double sweep) override;
    void boxFace(BoxPrimitive kind, const std::array<double, 3>& normal,
                 const std::array<std::array<double, 3>, 4>& corners) override;
    std::optional<std::array<double, 2>> project(double x, double y, double z) override;

private:
    void* quadric_ = nullptr;
};

// Shapes read their meshes from the data folder beside the program.
void useProgramMeshes(Prompter& prompter);
