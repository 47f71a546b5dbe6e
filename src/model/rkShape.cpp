/*
 * Draws one node of the robot model either as a box or as meshes chosen by its CGmodel id.
 * setCGModel loads each mesh once from the folder given to setMeshSource, then fits, scales and
 * smooths it. drawShape sets the material, then draws the box or the per-id mesh placement from
 * drawStep, with the head's face lamps drawn there and the back lamps drawn by drawBody. All
 * shapes share the mesh source, the three back-lamp slots, and the drag offsets that applyMaterial
 * measures for the highlighted shape and that getDragSignX and getDragSignY read.
 */
#include "model/rkShape.h"

#include "model/ShapeCanvas.h"
#include "model/rkodObjReader.h"
#include "platform/Prompter.h"
#include "view/DisplayValues.h"

#include <span>

namespace {

struct MeshSource {
    std::string folder;
    Prompter* prompter = nullptr;
};

MeshSource& meshSource() {
    static MeshSource source;
    return source;
}

// The drag reference of the highlighted joint, shared with the view's mouse handling.
int dragOffsetRequest = 0;
// Set by applyMaterial to the previous window position minus the new one, so its sign tells which
// way the shown point moved.
double dragOffsetX = 0;
double dragOffsetY = 0;

struct MeshFile {
    const char* file; // below the data folder; nullptr for none
    // Multiplies the coordinates after rkodCenterAndFit has fitted them into a box of size 2.
    float factor;
};

struct MeshRow {
    MeshFile main;
    MeshFile dark;
};

// The meshes of each CGmodel id, with the factor applied after fitting.
MeshRow meshRow(int id) {
    // Ids without a case, such as 13, give an empty row, so setCGModel loads nothing for them; an
    // empty half of a row is skipped the same way.
    switch (id) {
    case 1:
        return {{"low\\head-w.obj", 0.64f}, {"low\\head-b.obj", 0.641f}};
    case 2:
    case 8:
        return {{"low\\leg-f-l-up-w.obj", 0.46f}, {}};
    case 3:
    case 7:
        return {{"low\\leg-f-low-w.obj", 0.37f}, {"low\\leg-f-low-b.obj", 0.39f}};
    case 4:
    case 6:
        return {{"low\\leg-f-r-up-w.obj", 0.46f}, {}};
    case 5:
    case 9:
        return {{"low\\leg-b-low-w.obj", 0.392f}, {"low\\leg-b-low-b.obj", 0.42f}};
    case 10:
        return {{"low\\tail-pan-w.obj", 0.5f}, {}};
    case 11:
        return {{"low\\body-w.obj", 1.16f}, {"low\\body-b.obj", 1.16f}};
    case 12:
        return {{}, {"low\\neck-b.obj", 0.4f}};
    case 14:
        return {{"low\\mouth-w.obj", 0.26f}, {}};
    case 15:
    case 16:
    case 17:
    case 18:
        return {{"low\\shoulder-w.obj", 0.5f}, {}};
    case 19:
        return {{}, {"low\\neck02-b.obj", 0.68f}};
    case 20:
        return {{"low\\ear-r-w.obj", 0.46f}, {}};
    case 21:
        return {{"low\\ear-l-w.obj", 0.46f}, {}};
    case 22:
        return {{}, {"low\\tail-tilt-b.obj", 0.15f}};
    default:
        return {};
    }
}

// Loaded only with the body (id 11) and shared by every shape; the offsets on the next line place
// each lamp in the body's frame.
constexpr MeshFile BackLampFiles[3] = {
    {"low\\BackLEDF.obj", 0.42f}, {"low\\BackLEDM.obj", 0.485f}, {"low\\BackLEDR.obj", 0.64f}};
constexpr double BackLampOffsets[3][3] = {{0, 0.08, 0.86}, {0, 0.37, 0.93}, {0, 0.66, 0.96}};

using Point = std::array<double, 3>;

// Each lamp takes one colour, worked out from its channels and the lamp bytes, and puts a small
// sphere at each of its positions.
struct FaceLamp {
    std::span<const int> channels;
    std::span<const Point> positions;
    bool mirrored; // the positions with z negated
};

constexpr int Lamp1[] = {14, 0}, Lamp2[] = {15, 1}, Lamp3[] = {16}, Lamp4[] = {17},
              Lamp5[] = {18, 4}, Lamp6[] = {19, 5}, Lamp7[] = {20, 6}, Lamp8[] = {21, 7},
              Lamp9[] = {22, 26, 8}, Lamp10[] = {23, 26, 9}, Lamp11[] = {24, 10},
              Lamp12[] = {25, 11}, Lamp13[] = {27}, Lamp14[] = {2, 12}, Lamp15[] = {3, 12},
              Lamp16[] = {13};

constexpr Point Spots1[] = {{-0.47, 0.2, -0.24}, {-0.504, 0.2, -0.206}, {-0.47, 0.23, -0.172}};
constexpr Point Spots3[] = {
    {-0.4, 0.22, -0.24}, {-0.434, 0.22, -0.206}, {-0.4, 0.25, -0.172}, {-0.366, 0.24, -0.206}};
constexpr Point Spots5[] = {{-0.37, 0.28, -0.14},
                            {-0.404, 0.28, -0.106},
                            {-0.37, 0.31, -0.072},
                            {-0.438, 0.25, -0.14},
                            {-0.438, 0.28, -0.072}};
constexpr Point Spots7[] = {{-0.29, 0.27, -0.2}, {-0.324, 0.24, -0.234}, {-0.324, 0.27, -0.166}};
constexpr Point Spots9[] = {{-0.29, 0.31, -0.13}, {-0.324, 0.31, -0.096}, {-0.29, 0.32, -0.062}};
constexpr Point Spots11[] = {{-0.29, 0.34, 0}, {-0.324, 0.32, -0.034}, {-0.324, 0.32, 0.034}};
constexpr Point Spots12[] = {
    {-0.4, 0.305, -0.034}, {-0.434, 0.305, 0}, {-0.4, 0.305, 0.034}, {-0.366, 0.305, 0}};
constexpr Point Spots13[] = {{-0.22, 0.3, -0.198}, {-0.254, 0.27, -0.232}, {-0.254, 0.31, -0.164},
                             {-0.22, 0.3, 0.198},  {-0.254, 0.27, 0.232},  {-0.254, 0.31, 0.164}};
constexpr Point Spots14[] = {{-0.52, 0.23, -0.14}, {-0.554, 0.23, -0.106}};
constexpr Point Spots16[] = {
    {-0.55, 0.16, -0.24}, {-0.55, 0.21, -0.172}, {-0.55, 0.16, 0.24}, {-0.55, 0.21, 0.172}};

// Mirrored rows reuse the previous lamp's spots on the other side: Lamp2 draws Spots1 with z 0.24,
// 0.206 and 0.172 where Lamp1 has the negatives.
const FaceLamp FaceLamps[] = {
    {Lamp1, Spots1, false},   {Lamp2, Spots1, true},    {Lamp3, Spots3, false},
    {Lamp4, Spots3, true},    {Lamp5, Spots5, false},   {Lamp6, Spots5, true},
    {Lamp7, Spots7, false},   {Lamp8, Spots7, true},    {Lamp9, Spots9, false},
    {Lamp10, Spots9, true},   {Lamp11, Spots11, false}, {Lamp12, Spots12, false},
    {Lamp13, Spots13, false}, {Lamp14, Spots14, false}, {Lamp15, Spots14, true},
    {Lamp16, Spots16, false},
};

} // namespace

void rkShape::setMeshSource(const std::string& dataFolder, Prompter* prompter) {
    meshSource() = {dataFolder, prompter};
}

std::array<rkMeshSlot, 3>& rkShape::backLamps() {
    static std::array<rkMeshSlot, 3> lamps;
    return lamps;
}

void rkShape::loadSlot(rkMeshSlot& slot, const char* file, float factor) {
    MeshSource& source = meshSource();
    // A slot is requested once: a set file name, even from a failed load, stops later calls, and
    // with no source set nothing loads.
    if (!file || !slot.fileName.empty() || !source.prompter)
        return;
    // The name is stored before loading so a missing file is not retried on every setCGModel.
    slot.fileName = file;
    slot.model = rkodLoadObjFile(source.folder, file, *source.prompter);
    if (!slot.model)
        return;
    rkodCenterAndFit(*slot.model);
    rkodScaleModel(*slot.model, factor);
    rkodComputeFacetNormals(*slot.model);
    // Vertices meeting at facets within 60 degrees share a smoothed normal; each vertex that no
    // triangle uses raises one Stop message.
    const int lonely = rkodVertexNormals(*slot.model, 60);
    for (int i = 0; i < lonely; ++i)
        source.prompter->message("rkodVertexNormals(): vertex w/o a triangle", MessageIcon::Stop);
}

void rkShape::setCGModel(int id) {
    cgModel_ = id;
    const MeshRow row = meshRow(id);
    loadSlot(main_, row.main.file, row.main.factor);
    loadSlot(dark_, row.dark.file, row.dark.factor);
    // The back lamps are static, so after the first body shape their slots already hold names and
    // these calls do nothing.
    if (id == 11)
        for (int i = 0; i < 3; ++i)
            loadSlot(backLamps()[i], BackLampFiles[i].file, BackLampFiles[i].factor);
}

rkColor rkShape::currentColor() const {
    return highlighted_ ? highlightColor(ColorScheme, UserRobotColor)
                        : schemeColor(ColorScheme, color_, UserRobotColor);
}

void rkShape::applyMaterial(ShapeCanvas& canvas) {
    canvas.material(currentColor());
    if (!highlighted_)
        return;
    // Only the highlighted shape tracks where its box corner (box_[0], box_[2], box_[4]) is shown;
    // if projecting fails the last position stays.
    const std::array<double, 2> old = window_;
    if (const auto shown = canvas.project(box_[0], box_[2], box_[4]))
        window_ = *shown;
    // A request from getDragSignX is answered on the next highlighted draw: a window position of
    // 100 becoming 95 gives an offset of 5, and the request clears.
    if (dragOffsetRequest) {
        dragOffsetX = old[0] - window_[0];
        dragOffsetY = old[1] - window_[1];
        dragOffsetRequest = 0;
    }
}

int rkShape::getDragSignX(float delta) {
    // Asks the next highlighted draw to measure a new offset; the answer here still uses the one
    // measured before.
    dragOffsetRequest = 1;
    // Gives 1 when the move and the last offset have the same sign: delta 2 with offset 5 gives 1
    // and delta -2 gives -1; a zero offset counts as negative.
    return (delta > 0) == (dragOffsetX > 0) ? 1 : -1;
}

int rkShape::getDragSignY(float delta) {
    // Reads the offset measured on the X request; it asks for none itself.
    return (delta > 0) == (dragOffsetY > 0) ? 1 : -1;
}

void rkShape::drawBox(ShapeCanvas& canvas, double xLow, double xHigh, double yLow, double yHigh,
                      double zLow, double zHigh, BoxPrimitive kind) {
    // Swapping puts each pair in low-high order, so callers may pass bounds either way round.
    if (xLow > xHigh)
        std::swap(xLow, xHigh);
    if (yLow > yHigh)
        std::swap(yLow, yHigh);
    if (zLow > zHigh)
        std::swap(zLow, zHigh);
    Point corner[8];
    // Index 4 and up picks high x; i % 4 walks the y-z square as (low y, low z), (low y, high z),
    // (high y, high z), (high y, low z).
    for (int i = 0; i < 8; ++i) {
        const bool highX = i >= 4;
        const bool highY = (i % 4) == 2 || (i % 4) == 3;
        const bool highZ = (i % 4) == 1 || (i % 4) == 2;
        corner[i] = {highX ? xHigh : xLow, highY ? yHigh : yLow, highZ ? zHigh : zLow};
    }
    struct Face {
        int corners[4];
        Point normal;
    };
    // Each face lists four corners in a loop with its outward normal; corners 0 to 3 all have low
    // x, so that face points to -x.
    static constexpr Face Faces[6] = {
        {{0, 1, 2, 3}, {-1, 0, 0}}, {{3, 2, 6, 7}, {0, 1, 0}}, {{7, 6, 5, 4}, {1, 0, 0}},
        {{4, 5, 1, 0}, {0, -1, 0}}, {{5, 6, 2, 1}, {0, 0, 1}}, {{7, 4, 0, 3}, {0, 0, -1}},
    };
    for (const Face& face : Faces)
        canvas.boxFace(kind, face.normal,
                       {corner[face.corners[0]], corner[face.corners[1]], corner[face.corners[2]],
                        corner[face.corners[3]]});
}

void rkShape::drawMain(ShapeCanvas& canvas) {
    if (main_.model)
        canvas.drawMesh(main_);
}

void rkShape::drawDark(ShapeCanvas& canvas, bool setDarkColor) {
    if (!dark_.model)
        return;
    if (setDarkColor)
        canvas.material(DarkColor);
    canvas.drawMesh(dark_);
}

void rkShape::sphereAt(ShapeCanvas& canvas, double x, double y, double z, double radius, int slices,
                       int stacks) {
    canvas.pushMatrix();
    canvas.translate(x, y, z);
    canvas.sphere(radius, slices, stacks);
    canvas.popMatrix();
}

void rkShape::drawShape(ShapeCanvas& canvas) {
    applyMaterial(canvas);
    canvas.specular(ShapeSpecular, ShapeShininess);
    // Mesh modes 1 and 2 need an id; any other mode, or id 0, draws the box.
    if ((ModelType == 1 || ModelType == 2) && cgModel_ != 0) {
        if (!drawStep(canvas)) {
            if (Prompter* prompter = meshSource().prompter)
                prompter->message("rkShape::drawShape() unknown CGmodel ID", MessageIcon::Warning);
        }
    } else {
        // The box goes in as x from box_[2..3], y from box_[0..1] and z negated: box_[4]=1 and
        // box_[5]=2 become -1 and -2, which drawBox swaps to -2..-1.
        drawBox(canvas, box_[2], box_[3], box_[0], box_[1], -box_[4], -box_[5],
                ShapeSolid == 1 ? BoxPrimitive::Quads : BoxPrimitive::Lines);
    }
    // A highlight lasts for one draw, so highlight() has to be called again before each frame.
    clearHighlight();
}

bool rkShape::drawStep(ShapeCanvas& canvas) {
    // In mode 2 only the spheres are drawn, and the mesh steps become empty push and pop pairs.
    const bool meshes = ModelType == 1;
    // A lower leg: the leg's meshes, then its paw sphere measured from the shape's origin.
    auto lowerLeg = [&](double x, double y, double darkX, double darkY, double pawX, double pawY) {
        // The push keeps the mesh turn and moves away from the paw, whose position is in the
        // shape's own frame; the dark mesh moves on from where the main one sits.
        canvas.pushMatrix();
        if (meshes) {
            canvas.rotate(30, 0, 0, 1);
            canvas.translate(x, y, 0);
            drawMain(canvas);
            canvas.translate(darkX, darkY, 0);
            drawDark(canvas);
        }
        canvas.popMatrix();
        canvas.material(PawColor);
        sphereAt(canvas, pawX, pawY, 0, 0.15, 20, 20);
    };
    // A step of moves and meshes only.
    auto meshStep = [&](auto&& body) {
        canvas.pushMatrix();
        if (meshes)
            body();
        canvas.popMatrix();
    };
    // The neck meshes (12 and 19) take the dark colour only when the shape is not highlighted and
    // the scheme is not 0; otherwise they keep the material set in drawShape.
    const bool keepOwnColor = highlighted_ || ColorScheme == 0;

    switch (cgModel_) {
    case 1:
        drawHead(canvas);
        return true;
    case 2:
    case 4:
    case 6:
    case 8:
        meshStep([&] {
            canvas.translate(0.05, 0.33, 0);
            drawMain(canvas);
        });
        return true;
    case 3:
    case 7:
        lowerLeg(0.15, 0.24, 0.08, 0.07, -0.05966, 0.63353);
        return true;
    case 5:
    case 9:
        lowerLeg(0.16, 0.26, 0.02, 0.07, -0.145423, 0.642205);
        return true;
    case 10:
        meshStep([&] {
            canvas.translate(0, 0.38, -0.18);
            drawMain(canvas);
        });
        return true;
    case 12:
        meshStep([&] {
            if (!keepOwnColor)
                canvas.material(DarkColor);
            canvas.translate(0, 0.51, 0);
            drawDark(canvas, false);
        });
        return true;
    case 14:
        meshStep([&] {
            canvas.rotate(6, 0, 0, 1);
            canvas.translate(-0.26, -0.06, 0);
            drawMain(canvas);
        });
        return true;
    case 15:
    case 18:
        meshStep([&] {
            canvas.rotate(180, 0, 1, 0);
            canvas.translate(0, 0, 0.125);
            drawMain(canvas);
        });
        return true;
    case 16:
    case 17:
        meshStep([&] {
            canvas.translate(0, 0, 0.125);
            drawMain(canvas);
        });
        return true;
    case 19:
        meshStep([&] {
            if (!keepOwnColor)
                canvas.material(DarkColor);
            canvas.translate(0, 0, 0.185);
            drawDark(canvas, false);
        });
        return true;
    case 20:
        meshStep([&] {
            canvas.rotate(-12, 0, 0, 1);
            canvas.translate(-0.02, -0.28, -0.01);
            drawMain(canvas);
        });
        return true;
    case 21:
        meshStep([&] {
            canvas.rotate(-12, 0, 0, 1);
            canvas.translate(-0.02, -0.29, 0.01);
            drawMain(canvas);
        });
        return true;
    case 22:
        meshStep([&] {
            canvas.translate(-0.15, 0, 0);
            drawDark(canvas);
        });
        return true;
    // Ids with no placement here, such as 11 or 13, return false so drawShape warns.
    default:
        return false;
    }
}

void rkShape::drawHead(ShapeCanvas& canvas) {
    drawHeadLeds(canvas);
    // The lamps changed the material.
    applyMaterial(canvas);
    // The highlight ends here, so nothing later in this draw uses the highlight colour.
    clearHighlight();
    canvas.pushMatrix();
    // In mode 2 the head draws only its lamps and marker; the dark mesh sits a further 0.2 up from
    // the main one.
    if (ModelType == 1 && main_.model) {
        canvas.translate(-0.205, -0.095, 0);
        drawMain(canvas);
        if (dark_.model) {
            canvas.translate(0, 0.2, 0);
            drawDark(canvas);
        }
    }
    canvas.popMatrix();
    canvas.material(MarkerColor);
    sphereAt(canvas, -0.8106, -0.146, 0, 0.02, 10, 10);
}

void rkShape::drawHeadLeds(ShapeCanvas& canvas) {
    const LampBytes bytes = currentLampBytes();
    canvas.pushMatrix();
    canvas.translate(0, -0.01, 0);
    for (const FaceLamp& lamp : FaceLamps) {
        canvas.material(faceLampColor(lamp.channels, bytes));
        for (const Point& p : lamp.positions)
            sphereAt(canvas, p[0], p[1], lamp.mirrored ? -p[2] : p[2], 0.02, 12, 12);
    }

    // Two rings share channel 28; the second is mirrored by a 180 turn about y with the x offset
    // and the small y turn negated.
    canvas.material(headChannelColor(28, bytes));
    canvas.pushMatrix();
    canvas.translate(0.11, 0.12, 0.42);
    canvas.rotate(-30, 1, 0, 0);
    canvas.rotate(6, 0, 1, 0);
    canvas.partialDisk(0.18, 0.22, 8, 8, -50, 100);
    canvas.popMatrix();
    canvas.pushMatrix();
    canvas.rotate(180, 0, 1, 0);
    canvas.translate(-0.11, 0.12, 0.42);
    canvas.rotate(-30, 1, 0, 0);
    canvas.rotate(-6, 0, 1, 0);
    canvas.partialDisk(0.18, 0.22, 8, 8, -50, 100);
    canvas.popMatrix();

    canvas.material(headChannelColor(31, bytes));
    sphereAt(canvas, 0.38, 0.3, 0, 0.02, 12, 12);

    canvas.material(headChannelColor(32, bytes));
    canvas.pushMatrix();
    canvas.rotate(-90, 1, 0, 0);
    canvas.rotate(14, 0, 1, 0);
    canvas.translate(-0.02, 0.01, 0.43);
    canvas.partialDisk(0.23, 0.25, 16, 6, 45, 95);
    canvas.popMatrix();

    // Without a ball motion the ball follows the head.
    if (BallShown && !BallLoaded) {
        canvas.material(BallColor);
        sphereAt(canvas, 0, -2, 0, 0.4, 10, 10);
    }
    canvas.popMatrix();
}

void rkShape::drawBody(ShapeCanvas& canvas) {
    // The body never shows highlight colours in mesh modes.
    clearHighlight();
    applyMaterial(canvas);
    // The body meshes are drawn only in mode 1; the back lamps follow in every mode once loaded.
    if (ModelType == 1) {
        canvas.pushMatrix();
        canvas.translate(0, 0.46, 0.01);
        drawMain(canvas);
        drawDark(canvas);
        canvas.popMatrix();
    }
    const std::array<rkColor, 3> colors = backLampColors(currentLampBytes());
    for (int i = 0; i < 3; ++i) {
        const rkMeshSlot& lamp = backLamps()[i];
        // A lamp whose file failed, or that no body shape requested, is skipped.
        if (!lamp.model)
            continue;
        canvas.material(colors[i]);
        canvas.pushMatrix();
        canvas.rotate(90, 1, 0, 0);
        canvas.rotate(180, 0, 1, 0);
        canvas.translate(BackLampOffsets[i][0], BackLampOffsets[i][1], BackLampOffsets[i][2]);
        canvas.drawMeshDirect(*lamp.model);
        canvas.popMatrix();
    }
}
