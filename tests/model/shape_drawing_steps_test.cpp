/*
 * Tests how an rkShape draws itself into a RecordingCanvas, which logs each call as text and also
 * keeps faces, spheres, materials and projected points. Drawing depends on the globals ModelType,
 * ColorScheme, ShapeSolid, BallShown, BallLoaded, CurrentFrame and LedTimeline, so each test sets
 * the ones it needs. The fixture points the shared mesh source at the data folder, with a
 * recording prompter, before each test and clears it afterwards. Mesh loading and its warnings
 * therefore land in the prompter. The tests cover box mode, wire boxes, mesh mode for each CGmodel
 * id, highlight colours, head and body lamps, drag signs and mesh loading.
 */
#include "model/ShapeCanvas.h"
#include "model/Timelines.h"
#include "model/rkShape.h"
#include "view/DisplayValues.h"

#include "support/ExpectNear.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ShapeDrawing : public testing::Test {
protected:
    // The globals are shared by every test, so each test starts from mesh mode (ModelType 1),
    // solid shapes, no ball and frame 0, and only changes what it checks.
    void SetUp() override {
        ModelType = 1;
        ColorScheme = 0;
        ShapeSolid = 1;
        BallShown = 0;
        BallLoaded = 0;
        CurrentFrame = 0;
        // The source must be set before a shape gets a CGmodel id, because the last test shows
        // that setCGModel is where a mesh is requested and where failures reach the prompter.
        rkShape::setMeshSource(TARVIK_DATA_DIR, &prompter);
    }
    void TearDown() override {
        // Clearing the source keeps later tests from loading meshes or reporting into this
        // fixture's prompter, which is destroyed with the fixture.
        rkShape::setMeshSource("", nullptr);
        ModelType = 0;
        ColorScheme = 0;
    }
    RecordingPrompter prompter;
    RecordingCanvas canvas;
};

} // namespace

TEST_F(ShapeDrawing, BoxModeDrawsTheBoxForMeshShapesAndNoLamps) {
    // ModelType 0 draws the box even for id 3, which draws meshes and a paw in mesh mode.
    ModelType = 0;
    rkShape shape;
    shape.setBox(0.1, 0.5, -0.2, 0.3, 0.0, 0.4);
    shape.setCGModel(3);
    shape.drawShape(canvas);
    EXPECT_EQ(canvas.count("quad"), 6);
    EXPECT_EQ(canvas.countPrefix("sphere"), 0);
    EXPECT_EQ(canvas.countPrefix("mesh"), 0);
    // x from box value 3 to 4, y from 1 to 2, z from minus value 5 to minus value 6.
    const auto& first = canvas.faces[0].corners;
    // Worked case for setBox(0.1, 0.5, -0.2, 0.3, 0.0, 0.4): the first corner is (value 3, value
    // 1, minus value 6) = (-0.2, 0.1, -0.4). The third corner reaches y 0.5 and z 0.0.
    EXPECT_DOUBLE_EQ(first[0][0], -0.2);
    EXPECT_DOUBLE_EQ(first[0][1], 0.1);
    EXPECT_DOUBLE_EQ(first[0][2], -0.4);
    EXPECT_DOUBLE_EQ(first[2][1], 0.5);
    EXPECT_DOUBLE_EQ(first[2][2], 0.0);
}

TEST_F(ShapeDrawing, WireBoxShowsOnlyEdgesAlongYAndZ) {
    ModelType = 0;
    // ShapeSolid 0 gives a wire box: the six faces are recorded as Lines, with two segments each
    // (corners 0-1 and 2-3).
    ShapeSolid = 0;
    rkShape shape;
    shape.setBox(0.1, 0.5, -0.2, 0.3, 0.0, 0.4);
    shape.setCGModel(3);
    shape.drawShape(canvas);
    EXPECT_EQ(canvas.count("quad"), 0);
    ASSERT_EQ(canvas.faces.size(), 6u);
    for (const auto& face : canvas.faces) {
        EXPECT_EQ(face.kind, BoxPrimitive::Lines);
        for (int segment = 0; segment < 2; ++segment) {
            const auto& a = face.corners[segment * 2];
            const auto& b = face.corners[segment * 2 + 1];
            // Equal x at both ends means a segment runs along y or z, so no face contributes an
            // edge along x.
            EXPECT_DOUBLE_EQ(a[0], b[0]) << "no segment runs along x";
        }
    }
}

TEST_F(ShapeDrawing, BoxEndsAreSwappedIntoOrder) {
    RecordingCanvas box;
    // The pairs are given high end first. The first corner still comes out as (-1, -2, -3), the
    // lower end of each pair, so drawBox orders each pair itself.
    rkShape::drawBox(box, 1, -1, 2, -2, 3, -3, BoxPrimitive::Quads);
    EXPECT_DOUBLE_EQ(box.faces[0].corners[0][0], -1);
    EXPECT_DOUBLE_EQ(box.faces[0].corners[0][1], -2);
    EXPECT_DOUBLE_EQ(box.faces[0].corners[0][2], -3);
}

TEST_F(ShapeDrawing, IdZeroInMeshModeDrawsTheBox) {
    // A fresh shape has CGmodel id 0, which in mesh mode falls back to the six-quad box.
    rkShape shape;
    shape.drawShape(canvas);
    EXPECT_EQ(canvas.count("quad"), 6);
}

TEST_F(ShapeDrawing, HighlightedNeckKeepsTheHighlightForItsDarkMesh) {
    // Under scheme 3 the highlighted neck (id 12) records one grey 0.7 material, and its dark mesh
    // is drawn under that colour.
    ColorScheme = 3;
    rkShape neck;
    neck.setCGModel(12);
    neck.highlight();
    neck.drawShape(canvas);
    ASSERT_EQ(canvas.materials.size(), 1u);
    expectColor(canvas.materials[0], 0.7f, 0.7f, 0.7f);
    EXPECT_EQ(canvas.count("mesh low\\neck-b.obj"), 1);
    // Drawing clears the highlight, so it shows for one draw only.
    EXPECT_FALSE(neck.isHighlighted());
}

TEST_F(ShapeDrawing, HighlightedTailTiltShowsTheDarkColour) {
    rkShape tail;
    tail.setCGModel(22);
    tail.highlight();
    tail.drawShape(canvas);
    // Unlike the neck under scheme 3, the tail (id 22) keeps two materials: white first, then the
    // 0.2 dark colour.
    ASSERT_EQ(canvas.materials.size(), 2u);
    expectColor(canvas.materials[0], 1, 1, 1);
    expectColor(canvas.materials[1], 0.2f, 0.2f, 0.2f);
}

TEST_F(ShapeDrawing, NeckInOwnSchemeKeepsItsOwnColour) {
    rkShape neck;
    neck.setColor(0.5f, 0.6f, 0.7f);
    neck.setCGModel(19);
    neck.drawShape(canvas);
    // With the default scheme, id 19 records only the colour given to setColor.
    ASSERT_EQ(canvas.materials.size(), 1u);
    expectColor(canvas.materials[0], 0.5f, 0.6f, 0.7f);
}

TEST_F(ShapeDrawing, LowerLegDrawsBothMeshesAndItsPaw) {
    rkShape leg;
    leg.setCGModel(3);
    leg.drawShape(canvas);
    // The order is the white mesh after a 30 degree turn about z and a shift, then the dark mesh
    // after a further shift inside the same push/pop, then the paw sphere of radius 0.15 in its
    // own push/pop.
    const std::vector<std::string> expected = {"material",
                                               "specular",
                                               "push",
                                               "rotate 30 0 0 1",
                                               "translate 0.15 0.24 0",
                                               "mesh low\\leg-f-low-w.obj",
                                               "translate 0.08 0.07 0",
                                               "material",
                                               "mesh low\\leg-f-low-b.obj",
                                               "pop",
                                               "material",
                                               "push",
                                               "translate -0.05966 0.63353 0",
                                               "sphere 0.15",
                                               "pop"};
    EXPECT_EQ(canvas.calls, expected);
    // The third material is the one set just before the paw.
    expectColor(canvas.materials[2], 0.6f, 0.4f, 0.4f);
}

TEST_F(ShapeDrawing, SecondMeshKindDrawsOnlySpheres) {
    // ModelType 2 skips meshes and their turn but still draws the paw sphere.
    ModelType = 2;
    rkShape leg;
    leg.setCGModel(5);
    leg.drawShape(canvas);
    EXPECT_EQ(canvas.countPrefix("mesh"), 0);
    EXPECT_EQ(canvas.countPrefix("rotate"), 0);
    EXPECT_EQ(canvas.count("sphere 0.15"), 1);
}

TEST_F(ShapeDrawing, HeadDrawsItsLampsMeshesAndMarker) {
    rkShape head;
    head.setCGModel(1);
    head.drawShape(canvas);
    // 16 face lamps with 57 spheres, the live lamp and the marker.
    EXPECT_EQ(canvas.count("sphere 0.02"), 57 + 1 + 1);
    // The two face meshes and the ball are counted separately, so the three disks are extra parts
    // of the head.
    EXPECT_EQ(canvas.count("disk"), 3);
    EXPECT_EQ(canvas.count("mesh low\\head-w.obj"), 1);
    EXPECT_EQ(canvas.count("mesh low\\head-b.obj"), 1);
    EXPECT_EQ(canvas.count("sphere 0.4"), 0);
    // Balanced push and pop leave the caller's matrix as it was.
    EXPECT_EQ(canvas.count("push"), canvas.count("pop"));
}

TEST_F(ShapeDrawing, BallFollowsTheHeadOnlyWithoutABallMotion) {
    rkShape head;
    head.setCGModel(1);
    // The ball (radius 0.4) is drawn with the head only while BallShown is set and BallLoaded is
    // not.
    BallShown = 1;
    head.drawShape(canvas);
    EXPECT_EQ(canvas.count("sphere 0.4"), 1);
    RecordingCanvas loaded;
    BallLoaded = 1;
    head.drawShape(loaded);
    EXPECT_EQ(loaded.count("sphere 0.4"), 0);
}

TEST_F(ShapeDrawing, BodyDrawsItsMeshesAndBackLampsFromTheCurrentFrame) {
    CurrentFrame = 7;
    // LedTimeline is laid out frame by frame, LedChannels values per frame, so this sets channel
    // 34 of frame 7. It is reset after drawing because the table is global.
    LedTimeline[7 * LedChannels + 34] = 128;
    rkShape body;
    body.setCGModel(11);
    body.highlight();
    body.drawBody(canvas);
    LedTimeline[7 * LedChannels + 34] = 0;
    EXPECT_EQ(canvas.count("mesh low\\body-w.obj"), 1);
    EXPECT_EQ(canvas.count("mesh low\\body-b.obj"), 1);
    EXPECT_EQ(canvas.count("direct low\\BackLEDF.obj"), 1);
    EXPECT_EQ(canvas.count("direct low\\BackLEDM.obj"), 1);
    EXPECT_EQ(canvas.count("direct low\\BackLEDR.obj"), 1);
    EXPECT_EQ(canvas.count("project"), 0) << "the body never shows the highlight";
    // Body colour, dark colour, then the three lamps.
    ASSERT_EQ(canvas.materials.size(), 5u);
    // Index 2 is the first of the three back lamps, read from frame 7's values.
    expectColor(canvas.materials[2], 0.2f, 0.2f, 1.0f);
}

TEST_F(ShapeDrawing, UnknownIdInMeshModeWarnsAndDrawsNothing) {
    rkShape shape;
    // Id 13 has no drawing in mesh mode, so nothing is drawn and exactly one warning with this
    // text is recorded.
    shape.setCGModel(13);
    shape.drawShape(canvas);
    EXPECT_EQ(canvas.count("quad"), 0);
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].text, "rkShape::drawShape() unknown CGmodel ID");
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Warning);
}

TEST_F(ShapeDrawing, DragSignsFollowTheHighlightedJointsScreenMotion) {
    rkShape joint;
    joint.setBox(0.5, 0.9, 0.3, 0.7, 0.2, 0.8);
    joint.highlight();
    // Highlighting makes the draw project the box's reference point, and the RecordingCanvas
    // returns fixed window positions.
    joint.drawShape(canvas);     // point (0.5, 0.3, 0.2): window (52, 30)
    // This call only arms a new offset; its own return value is not checked.
    rkShape::getDragSignX(1.0f); // asks for a new offset at the next draw
    joint.setBox(0.2, 0.6, 0.6, 0.1, 0.4, 0.9);
    joint.highlight();
    joint.drawShape(canvas); // point (0.2, 0.6, 0.4): window (24, 60)
    // The reference point is box values 1, 3 and 5.
    EXPECT_EQ(canvas.projected,
              (std::vector<std::array<double, 3>>{{0.5, 0.3, 0.2}, {0.2, 0.6, 0.4}}));
    // Offset x = 52 - 24 = 28, offset y = 30 - 60 = -30.
    EXPECT_EQ(rkShape::getDragSignX(5.0f), 1);
    // Worked case: the offset x is 28, which is positive, so a drag of +5 keeps sign 1 and -5
    // gives -1. The offset y is -30, so getDragSignY flips: +5 gives -1 and -5 gives 1.
    EXPECT_EQ(rkShape::getDragSignX(-5.0f), -1);
    EXPECT_EQ(rkShape::getDragSignY(5.0f), -1);
    EXPECT_EQ(rkShape::getDragSignY(-5.0f), 1);
}

TEST_F(ShapeDrawing, HeadLampsSitOneHundredthBelowTheHeadsFrame) {
    rkShape head;
    head.setCGModel(1);
    head.drawShape(canvas);
    // No sphere is turned, so each centre is the lamp position plus the shifts alone.
    ASSERT_EQ(canvas.spheres.size(), 57u + 1u + 1u);
    auto expectAt = [](const RecordingCanvas::Sphere& sphere, double x, double y, double z,
                       const char* what) {
        ASSERT_FALSE(sphere.turned) << what;
        EXPECT_NEAR(sphere.centre[0], x, 1e-12) << what;
        EXPECT_NEAR(sphere.centre[1], y, 1e-12) << what;
        EXPECT_NEAR(sphere.centre[2], z, 1e-12) << what;
    };
    // Lamp 1's first sphere at (-0.47, 0.2, -0.24), lamp 16's last at (-0.55, 0.21, 0.172), the
    // live lamp at (0.38, 0.3, 0), each moved by (0, -0.01, 0); the marker is not a lamp.
    expectAt(canvas.spheres[0], -0.47, 0.19, -0.24, "lamp 1");
    expectAt(canvas.spheres[56], -0.55, 0.2, 0.172, "lamp 16");
    expectAt(canvas.spheres[57], 0.38, 0.29, 0, "live lamp");
    // The marker sits at its own position with no 0.01 shift.
    expectAt(canvas.spheres[58], -0.8106, -0.146, 0, "marker");
}

TEST_F(ShapeDrawing, MeshesLoadOncePerSlotAndWithoutASourceNotAtAll) {
    // Without a source, setCGModel still records the id but loads no mesh and reports nothing.
    rkShape::setMeshSource("", nullptr);
    rkShape bare;
    bare.setCGModel(1);
    EXPECT_FALSE(bare.mainMesh().model);
    EXPECT_EQ(bare.cgModel(), 1);

    rkShape::setMeshSource("/nonexistent-folder", &prompter);
    rkShape missing;
    missing.setCGModel(10);
    // Setting the same id twice asks for the missing slot once, so the prompter holds one entry,
    // not two.
    missing.setCGModel(10);
    EXPECT_EQ(prompter.entries.size(), 1u) << "a slot is requested once";
    EXPECT_FALSE(missing.mainMesh().model);
    missing.drawShape(canvas);
    // A slot that failed to load draws no mesh.
    EXPECT_EQ(canvas.countPrefix("mesh"), 0);
}
