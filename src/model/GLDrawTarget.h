#pragma once
// The robot's drawing into the current OpenGL context: the tree walk's matrix and name
// calls, and what the shapes draw. Meshes are compiled into display lists at their first draw.
// Spheres, disks and the meshes drawn directly come from lists of this target's own while
// rendering, and are drawn directly while picking: Mesa breaks in selection mode on a list
// that mixes primitive types, as a GLU sphere does.

#include "model/DrawTarget.h"
#include "model/ShapeCanvas.h"

#include <array>
#include <map>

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

    // While set, everything is drawn directly, for a pick in selection mode.
    void setSelecting(bool on) { selecting_ = on; }

private:
    // The list that draws what `draw` draws, made at its first use under that key.
    template <typename Key, typename Draw>
    void drawFromList(std::map<Key, unsigned>& lists, const Key& key, Draw&& draw);

    // True when the far side of a convex, outward-facing surface within that sphere (in the
    // current model-view frame) is hidden behind its near side, so it need not be drawn.
    bool farSideHidden(const std::array<double, 3>& centre, double radius) const;

    void* quadric_ = nullptr;
    bool selecting_ = false;
    // Sphere: radius, slices, stacks; disk: inner, outer, slices, loops, start, sweep.
    std::map<std::array<double, 3>, unsigned> sphereLists_;
    std::map<std::array<double, 6>, unsigned> diskLists_;
    std::map<const rkodModel*, unsigned> meshLists_;
};

// Shapes read their meshes from the data folder beside the program.
void useProgramMeshes(Prompter& prompter);
