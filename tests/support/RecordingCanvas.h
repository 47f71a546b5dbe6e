/*
 * Records each ShapeCanvas call as one line in the inherited `calls` list, and also keeps
 * structured logs of spheres, box faces, materials and projected points. A stack of frames follows
 * push and pop, so each sphere is logged with the origin that the translations in force put it at
 * and whether a rotation had been applied.
 */
#pragma once
// Records what a shape draws, one line a call.

#include "model/ShapeCanvas.h"
#include "model/rkShape.h"
#include "model/rkodModel.h"
#include "support/CallRecorder.h"

#include <array>
#include <string>
#include <vector>

class RecordingCanvas : public ShapeCanvas, public CallRecorder {
public:
    void pushMatrix() override {
        calls.push_back("push");
        // A push copies the top frame, so moves made inside the pair start from the outer origin
        // and turn state, and the pop brings those back.
        frames.push_back(frames.back());
    }
    void popMatrix() override {
        calls.push_back("pop");
        // The first frame is never popped, so an unbalanced pop leaves the base frame in force and
        // back() always has a frame to read.
        if (frames.size() > 1)
            frames.pop_back();
    }
    void translate(double x, double y, double z) override {
        recordTranslate(x, y, z);
        Frame& frame = frames.back();
        // Only the offsets are added, and any rotation in force is not applied to them; `turned`
        // marks that case. For example, translate(1,0,0) then translate(0,2,0) gives origin
        // (1,2,0).
        frame.origin = {frame.origin[0] + x, frame.origin[1] + y, frame.origin[2] + z};
    }
    void rotate(double degrees, double x, double y, double z) override {
        recordRotate(degrees, x, y, z);
        // Once set, this stays true for this frame and for every frame pushed from it, until it is
        // popped.
        frames.back().turned = true;
    }
    void material(const rkColor& color) override {
        materials.push_back(color);
        calls.push_back("material");
    }
    void specular(const rkColor&, float) override { calls.push_back("specular"); }
    void drawMesh(rkMeshSlot& slot) override { calls.push_back("mesh " + slot.fileName); }
    void drawMeshDirect(const rkodModel& model) override {
        calls.push_back("direct " + model.name);
    }
    void sphere(double radius, int, int) override {
        calls.push_back("sphere " + text(radius));
        // Each sphere keeps a copy of the top frame's origin and turn state as they were at the
        // call.
        spheres.push_back({radius, frames.back().turned, frames.back().origin});
    }
    void partialDisk(double, double, int, int, double, double) override { calls.push_back("disk"); }
    void boxFace(BoxPrimitive kind, const std::array<double, 3>&,
                 const std::array<std::array<double, 3>, 4>& corners) override {
        faces.push_back({kind, corners});
        calls.push_back(kind == BoxPrimitive::Quads ? "quad" : "lines");
    }
    // A window position that every coordinate of the point moves.
    std::optional<std::array<double, 2>> project(double x, double y, double z) override {
        calls.push_back("project");
        projected.push_back({x, y, z});
        // For example, (1, 2, 3) projects to (130, 200); no point is ever reported as off screen.
        return std::array<double, 2>{x * 100 + z * 10, y * 100};
    }

    // Where the shape's moves put the origin; known only while no rotation is in force.
    struct Frame {
        std::array<double, 3> origin{0, 0, 0};
        bool turned = false;
    };
    struct Sphere {
        double radius;
        bool turned;
        std::array<double, 3> centre;
    };

    // Starts with one frame at the zero origin and not turned, so back() is valid before any push.
    std::vector<Frame> frames{Frame{}};
    std::vector<Sphere> spheres;
    std::vector<std::array<double, 3>> projected;
    std::vector<rkColor> materials;
    struct Face {
        BoxPrimitive kind;
        std::array<std::array<double, 3>, 4> corners;
    };
    std::vector<Face> faces;
};
