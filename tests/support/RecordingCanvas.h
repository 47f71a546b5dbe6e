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
    void pushMatrix() override { calls.push_back("push"); }
    void popMatrix() override { calls.push_back("pop"); }
    void translate(double x, double y, double z) override { recordTranslate(x, y, z); }
    void rotate(double degrees, double x, double y, double z) override {
        recordRotate(degrees, x, y, z);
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
    void sphere(double radius, int, int) override { calls.push_back("sphere " + text(radius)); }
    void partialDisk(double, double, int, int, double, double) override { calls.push_back("disk"); }
    void boxFace(BoxPrimitive kind, const std::array<double, 3>&,
                 const std::array<std::array<double, 3>, 4>& corners) override {
        faces.push_back({kind, corners});
        calls.push_back(kind == BoxPrimitive::Quads ? "quad" : "lines");
    }
    std::optional<std::array<double, 2>> project(double x, double, double) override {
        calls.push_back("project");
        return std::array<double, 2>{x * 100, 50};
    }

    std::vector<rkColor> materials;
    struct Face {
        BoxPrimitive kind;
        std::array<std::array<double, 3>, 4> corners;
    };
    std::vector<Face> faces;
};
