/*
 * Exercises the post-read steps on models parsed from OBJ text: rkodCenterAndFit, rkodScaleModel,
 * rkodComputeFacetNormals, then rkodVertexNormals with a 60-degree crease angle. Facet normals are
 * computed before vertex normals in every test that uses both. rkodVertexNormals returns the
 * number of vertices used by no triangle. Vertex, normal and facet-normal tables are indexed from
 * 1, so entry 0 is never a real value.
 */
#include "model/rkodObjReader.h"
#include "support/ExpectNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

rkodModel read(const std::string& text) {
    rkodReadResult result = rkodReadObj(text, "test.obj");
    // A parse failure is reported here, and an empty model is returned so the test fails on its
    // checks instead of dereferencing an empty optional.
    EXPECT_TRUE(result.model) << result.problem;
    return result.model ? std::move(*result.model) : rkodModel{};
}

// A cube spanning -1..1 on every axis, its six quads fanned into triangles; vertex 7 is the corner
// (1, 1, 1).
const char* const Cube = "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\n"
                         "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                         "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 3 4 8 7\nf 2 3 7 6\nf 1 5 8 4\n";

// Two triangles folded along the x axis by `degrees`; vertex 1 is shared by both.
rkodModel fold(double degrees) {
    const double angle = degrees * 3.14159265358979 / 180.0;
    // Vertex 4 is (0, cos a, sin a), so triangle 1 2 4 is triangle 1 2 3 turned by a about the x
    // axis, and its normal is (0, -sin a, cos a).
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 " + std::to_string(std::cos(angle)) + " " +
                       std::to_string(std::sin(angle)) + "\nf 1 2 3\nf 1 2 4\n";
    rkodModel model = read(text);
    rkodComputeFacetNormals(model);
    EXPECT_EQ(rkodVertexNormals(model, 60), 0);
    return model;
}

} // namespace

TEST(MeshFit, UnitCubeKeepsItsSize) {
    rkodModel model = read(Cube);
    // The cube already spans 2 and is centred, so the factor is 1 and its corners stay put.
    EXPECT_FLOAT_EQ(rkodCenterAndFit(model), 1.0f);
    expectVector(model.vertices[7], 1, 1, 1);
}

TEST(MeshFit, SizeIsAbsoluteMaximumPlusAbsoluteMinimum) {
    rkodModel model = read("v 2 -1 -1\nv 4 1 1\nv 4 -1 1\nf 1 2 3\n");
    // 2 / (|4| + |2|), not 2 / (4 - 2).
    EXPECT_NEAR(rkodCenterAndFit(model), 1.0 / 3.0, 1e-6);
    // Centring on the box centre (3, 0, 0) turns vertex 1 (2, -1, -1) into (-1, -1, -1), which the
    // factor 1/3 then scales.
    expectVector(model.vertices[1], -1.0f / 3, -1.0f / 3, -1.0f / 3);
    expectVector(model.vertices[2], 1.0f / 3, 1.0f / 3, 1.0f / 3);
}

TEST(MeshFit, ScaleMultipliesEveryCoordinate) {
    rkodModel model = read(Cube);
    rkodScaleModel(model, 0.5f);
    expectVector(model.vertices[1], -0.5f, -0.5f, -0.5f);
    expectVector(model.vertices[0], 0, 0, 0);
}

TEST(MeshFit, MeshWithoutSizeIsLeftAlone) {
    // Two vertices, both at the origin, give a size of zero; the call returns 0 and divides
    // nothing.
    rkodModel model;
    model.numvertices = 2;
    // Three entries because entry 0 precedes the two counted vertices.
    model.vertices.assign(3, rkodVector{0, 0, 0});
    EXPECT_EQ(rkodCenterAndFit(model), 0.0f);
    expectVector(model.vertices[2], 0, 0, 0);
}

TEST(MeshNormals, FacetNormalsAreUnitCrossProducts) {
    // Edges of length 2 and 3 give a cross product of length 6, yet each facet normal comes out
    // unit; reversing the winding flips it to -z. Facet normals start at 1, so the second
    // triangle's findex is 2.
    rkodModel model = read("v 0 0 0\nv 2 0 0\nv 0 3 0\nf 1 2 3\nf 1 3 2\n");
    rkodComputeFacetNormals(model);
    ASSERT_EQ(model.numfacetnorms, 2u);
    EXPECT_EQ(model.triangles[1].findex, 2u);
    expectVector(model.facetnorms[1], 0, 0, 1);
    expectVector(model.facetnorms[2], 0, 0, -1);
}

TEST(MeshNormals, FiftyDegreeFoldSharesOneNormal) {
    const rkodModel model = fold(50);
    const std::uint32_t first = model.triangles[0].nindices[0];
    EXPECT_EQ(first, model.triangles[1].nindices[0]);
    // The normalised sum of (0, 0, 1) and (0, -sin 50, cos 50): (0, -sin 25, cos 25).
    expectVector(model.normals[first], 0, -0.4226183f, 0.9063078f);
}

// 70 degrees exceeds the 60-degree crease, so each triangle keeps its own facet normal: (0, 0, 1)
// and (0, -sin 70, cos 70).
TEST(MeshNormals, SeventyDegreeFoldKeepsEachFacetNormal) {
    const rkodModel model = fold(70);
    const std::uint32_t flat = model.triangles[0].nindices[0];
    const std::uint32_t folded = model.triangles[1].nindices[0];
    EXPECT_NE(flat, folded);
    expectVector(model.normals[flat], 0, 0, 1);
    expectVector(model.normals[folded], 0, -0.9396926f, 0.3420201f);
}

TEST(MeshNormals, RightAngledCornersKeepTheirFacetNormals) {
    rkodModel model = read(std::string(Cube) + "vn 0 0 1\n");
    rkodCenterAndFit(model);
    rkodComputeFacetNormals(model);
    EXPECT_EQ(rkodVertexNormals(model, 60), 0);
    // The normal read from the file is replaced; the faces meet at 90 degrees, so every
    // corner's normal is its own triangle's facet normal.
    ASSERT_EQ(model.normals.size(), model.numnormals + 1);
    for (const rkodTriangle& triangle : model.triangles)
        for (std::uint32_t index : triangle.nindices) {
            ASSERT_GE(index, 1u);
            ASSERT_LE(index, model.numnormals);
            const rkodVector& n = model.normals[index];
            const rkodVector& facet = model.facetnorms[triangle.findex];
            EXPECT_NEAR(rkodDotProduct(n, facet), 1.0f, 1e-5);
        }
}

TEST(MeshNormals, VertexWithoutTriangleIsCounted) {
    rkodModel model = read("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 5 5 5\nv 6 6 6\nf 1 2 3\n");
    rkodComputeFacetNormals(model);
    EXPECT_EQ(rkodVertexNormals(model, 60), 2);
    EXPECT_EQ(model.numnormals, 3u);
}

TEST(MeshNormals, DegenerateTrianglesGiveNoNotANumber) {
    // Triangle 1 2 3 is collinear and triangle 1 1 4 repeats a vertex; both have zero area, which
    // must not produce NaN or indices past numnormals.
    rkodModel model = read("v 0 0 0\nv 1 0 0\nv 2 0 0\nv 0 1 0\nf 1 2 3\nf 1 1 4\nf 1 2 4\n");
    rkodCenterAndFit(model);
    rkodComputeFacetNormals(model);
    rkodVertexNormals(model, 60);
    for (const rkodVector& n : model.facetnorms)
        for (float component : n)
            EXPECT_TRUE(std::isfinite(component));
    for (const rkodVector& n : model.normals)
        for (float component : n)
            EXPECT_TRUE(std::isfinite(component));
    for (const rkodTriangle& triangle : model.triangles)
        for (std::uint32_t index : triangle.nindices)
            EXPECT_LE(index, model.numnormals);
}

TEST(MeshNormals, TheVertexsLastTriangleDecidesWhichShareItsNormal) {
    // Three triangles around vertex 1, turned about the x axis so that their normals lie at
    // 70, 50 and 0 degrees from (0, 0, 1). The last triangle is the reference: the one at 50
    // degrees joins it, the one at 70 does not, although it lies within 20 degrees of the
    // 50-degree one.
    auto direction = [](double degrees) {
        const double angle = degrees * 3.14159265358979 / 180.0;
        return "v 0 " + std::to_string(std::cos(angle)) + " " + std::to_string(std::sin(angle)) +
               "\n";
    };
    rkodModel model = read("v 0 0 0\nv 1 0 0\n" + direction(70) + direction(50) + direction(0) +
                           "f 1 2 3\nf 1 2 4\nf 1 2 5\n");
    rkodComputeFacetNormals(model);
    ASSERT_EQ(rkodVertexNormals(model, 60), 0);
    // Every face lists vertex 1 first, so nindices[0] is the normal each triangle uses at that
    // shared vertex.
    const std::uint32_t at70 = model.triangles[0].nindices[0];
    const std::uint32_t at50 = model.triangles[1].nindices[0];
    const std::uint32_t at0 = model.triangles[2].nindices[0];
    EXPECT_EQ(at50, at0);
    EXPECT_NE(at70, at50);
    // The normalised sum of the 50- and 0-degree normals lies at 25 degrees.
    expectVector(model.normals[at0], 0, -0.4226183f, 0.9063078f);
    expectVector(model.normals[at70], 0, -0.9396926f, 0.3420201f);
}
