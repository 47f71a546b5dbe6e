#pragma once
// The drawable of one node of the robot model: its colour, box and mesh set (CGmodel id), drawn
// as a box or as meshes placed for its body part, with the head's and body's lamps.

#include "model/ShapeCanvas.h"
#include "model/ShapeColors.h"
#include "model/rkodModel.h"

#include <array>
#include <memory>
#include <string>

class Prompter;

// One mesh of a shape: the file name marks it as requested, whether or not the file loaded.
struct rkMeshSlot {
    unsigned displayList = 0; // 0 until the first draw compiles it
    std::unique_ptr<rkodModel> model;
    std::string fileName;
};

class rkShape {
public:
    rkShape() = default;
    rkShape(const rkShape&) = delete;
    rkShape& operator=(const rkShape&) = delete;

    // Where the meshes are read from (the data folder) and who hears of files that fail.
    // Until it is set, shapes load no meshes.
    static void setMeshSource(const std::string& dataFolder, Prompter* prompter);

    void setColor(float red, float green, float blue) { color_ = {red, green, blue, 1.0f}; }
    void setBox(double a, double b, double c, double d, double e, double f) {
        box_ = {a, b, c, d, e, f};
    }
    // Stores the id and loads its meshes, fitted, scaled and with smoothed normals.
    void setCGModel(int id);
    void highlight() { highlighted_ = 1; }

    const rkColor& color() const { return color_; }
    const std::array<double, 6>& box() const { return box_; }
    int cgModel() const { return cgModel_; }
    bool isHighlighted() const { return highlighted_ != 0; }
    void clearHighlight() { highlighted_ = 0; }
    const rkMeshSlot& mainMesh() const { return main_; }
    const rkMeshSlot& darkMesh() const { return dark_; }
    const std::array<double, 2>& windowPosition() const { return window_; }

    void drawShape(ShapeCanvas& canvas);
    void drawBody(ShapeCanvas& canvas);
    void applyMaterial(ShapeCanvas& canvas);
    static void drawBox(ShapeCanvas& canvas, double xLow, double xHigh, double yLow, double yHigh,
                        double zLow, double zHigh, BoxPrimitive kind);
    void drawHead(ShapeCanvas& canvas);
    void drawHeadLeds(ShapeCanvas& canvas);

    // Which way a mouse move turns the highlighted joint, from where it is shown on screen.
    static int getDragSignX(float delta);
    static int getDragSignY(float delta);

    // The shared back-lamp meshes: front, middle, rear.
    static std::array<rkMeshSlot, 3>& backLamps();
    // The colour the scheme gives this shape, or its highlight colour.
    rkColor currentColor() const;

private:
    void loadSlot(rkMeshSlot& slot, const char* file, float factor);
    void drawMain(ShapeCanvas& canvas);
    void drawDark(ShapeCanvas& canvas, bool setDarkColor = true);
    bool drawStep(ShapeCanvas& canvas);
    static void sphereAt(ShapeCanvas& canvas, double x, double y, double z, double radius,
                         int slices, int stacks);

    rkColor color_{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<double, 6> box_{};
    int highlighted_ = 0;
    int cgModel_ = 0;
    std::array<double, 2> window_{};
    rkMeshSlot main_;
    rkMeshSlot dark_;
};
