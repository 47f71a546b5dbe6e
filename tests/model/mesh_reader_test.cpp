/*
 * rkodReadObj parses OBJ text into a model, or returns a problem and the line it arose on;
 * rkodLoadObjFile does the same from a file and reports through a prompter. Faces with more than
 * three corners become fans around their first corner, and indices of every kind start at 1, with
 * 0 meaning absent. The tests cover face forms, groups, line endings, texture and material
 * statements, float rounding, and a table of refused inputs.
 */
#include "model/rkodObjReader.h"

#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Four corners of a unit square plus (0, 2, 0) as a fifth corner for longer fans.
const char* const Square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 2 0\n";

rkodModel read(const std::string& text) {
    rkodReadResult result = rkodReadObj(text, "test.obj");
    EXPECT_TRUE(result.model) << result.problem << " at line " << result.line;
    return result.model ? std::move(*result.model) : rkodModel{};
}

// at() throws when the triangle is missing, so a short result fails the test instead of reading
// past the end.
std::array<std::uint32_t, 3> corners(const rkodModel& model, std::size_t triangle) {
    return model.triangles.at(triangle).vindices;
}

} // namespace

// n corners make n - 2 triangles sharing the first: 1 2 3 4 becomes (1, 2, 3) and (1, 3, 4).
TEST(MeshReader, FourBareIndicesMakeAFanOfTwo) {
    const rkodModel model = read(std::string(Square) + "f 1 2 3 4\n");
    ASSERT_EQ(model.numtriangles, 2u);
    EXPECT_EQ(corners(model, 0), (std::array<std::uint32_t, 3>{1, 2, 3}));
    EXPECT_EQ(corners(model, 1), (std::array<std::uint32_t, 3>{1, 3, 4}));
}

TEST(MeshReader, FiveBareIndicesMakeThreeAroundTheFirst) {
    const rkodModel model = read(std::string(Square) + "f 1 2 3 4 5\n");
    ASSERT_EQ(model.numtriangles, 3u);
    EXPECT_EQ(corners(model, 2), (std::array<std::uint32_t, 3>{1, 4, 5}));
}

// v//n sets vertex and normal and leaves texture 0; v/t leaves normal 0. With v/t/n and four
// corners, the second fan triangle takes corners 1, 3 and 4 of every list: textures 1, 3, 1 and
// normals 3, 1, 1.
TEST(MeshReader, FaceFormsSetTheirIndicesOnly) {
    const std::string head =
        std::string(Square) + "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\n" + "vt 0 0\nvt 1 0\nvt 1 1\n";
    const rkodModel vn = read(head + "f 1//3 2//2 3//1\n");
    EXPECT_EQ(vn.triangles[0].vindices, (std::array<std::uint32_t, 3>{1, 2, 3}));
    EXPECT_EQ(vn.triangles[0].nindices, (std::array<std::uint32_t, 3>{3, 2, 1}));
    EXPECT_EQ(vn.triangles[0].tindices, (std::array<std::uint32_t, 3>{0, 0, 0}));

    const rkodModel vt = read(head + "f 1/2 2/3 3/1\n");
    EXPECT_EQ(vt.triangles[0].tindices, (std::array<std::uint32_t, 3>{2, 3, 1}));
    EXPECT_EQ(vt.triangles[0].nindices, (std::array<std::uint32_t, 3>{0, 0, 0}));

    const rkodModel vtn = read(head + "f 1/1/3 2/2/2 3/3/1 4/1/1\n");
    ASSERT_EQ(vtn.numtriangles, 2u);
    EXPECT_EQ(vtn.triangles[1].vindices, (std::array<std::uint32_t, 3>{1, 3, 4}));
    EXPECT_EQ(vtn.triangles[1].tindices, (std::array<std::uint32_t, 3>{1, 3, 1}));
    EXPECT_EQ(vtn.triangles[1].nindices, (std::array<std::uint32_t, 3>{3, 1, 1}));
}

TEST(MeshReader, FacesWithoutGroupLinesFallIntoDefault) {
    const rkodModel model = read(std::string(Square) + "f 1 2 3\nf 1 3 4\n");
    ASSERT_EQ(model.numgroups, 1u);
    EXPECT_EQ(model.groups.front().name, "default");
    EXPECT_EQ(model.groups.front().triangles, (std::vector<std::uint32_t>{0, 1}));
}

TEST(MeshReader, AGroupNamedTwiceIsOneGroupAndKeepsItsLeadingBlank) {
    const rkodModel model =
        read(std::string(Square) + "f 1 2 5\ng body\nf 1 2 3\ng ear\nf 2 3 4\ng body\nf 1 3 4\n");
    ASSERT_EQ(model.numgroups, 3u);
    // Newest first.
    auto group = model.groups.begin();
    EXPECT_EQ(group->name, " ear");
    EXPECT_EQ(group->triangles, (std::vector<std::uint32_t>{2}));
    ++group;
    EXPECT_EQ(group->name, " body");
    EXPECT_EQ(group->triangles, (std::vector<std::uint32_t>{1, 3}));
    ++group;
    EXPECT_EQ(group->name, "default");
    EXPECT_EQ(group->triangles, (std::vector<std::uint32_t>{0}));
}

TEST(MeshReader, CarriageReturnsStayOutOfGroupNames) {
    // The trailing carriage return is stripped before the name is stored.
    const rkodModel model = read("v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\ng body\r\nf 1 2 3\r\n");
    EXPECT_EQ(model.groups.front().name, " body");
    EXPECT_EQ(model.numtriangles, 1u);
}

TEST(MeshReader, ThreeValueTextureLineIsAcceptedWithoutItsThirdValue) {
    // The third texture value is ignored, and texture coordinates start at 1.
    const rkodModel model = read(std::string(Square) + "vt 0.25 0.5 0.75\nvt 1 1\nf 1/1 2/2 3/1\n");
    ASSERT_EQ(model.numtexcoords, 2u);
    EXPECT_FLOAT_EQ(model.texcoords[1][0], 0.25f);
    EXPECT_FLOAT_EQ(model.texcoords[1][1], 0.5f);
    EXPECT_FLOAT_EQ(model.texcoords[2][0], 1.0f);
}

TEST(MeshReader, MaterialStatementsLeaveOnlyTheLibraryName) {
    // Only the first word after mtllib is kept, and usemtl creates no material, so the group's
    // material stays 0.
    const rkodModel model =
        read(std::string("mtllib robot.mtl extra\n") + Square + "usemtl red\nf 1 2 3\n");
    EXPECT_EQ(model.mtllibname, "robot.mtl");
    EXPECT_EQ(model.nummaterials, 0u);
    EXPECT_EQ(model.groups.front().material, 0u);
}

TEST(MeshReader, VerticesAreReadIntoEntriesFromOne) {
    const rkodModel model =
        read("# a comment\ns 1\no part\nv 1.5 -2 3e-1\nv 0 0 0\nv 1 1 1\nf 1 2 3\n");
    ASSERT_EQ(model.numvertices, 3u);
    ASSERT_EQ(model.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(model.vertices[1][0], 1.5f);
    EXPECT_FLOAT_EQ(model.vertices[1][1], -2.0f);
    EXPECT_FLOAT_EQ(model.vertices[1][2], 0.3f);
}

TEST(MeshReader, FaceBeforeItsVerticesIsAccepted) {
    // A face may name vertices defined after it, so indices are checked against the final counts,
    // as the past-count refusals show.
    const rkodModel model = read("f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n");
    EXPECT_EQ(model.numtriangles, 1u);
}

// fault doubles as the printed case and, through the name generator, as the test name, so it must
// be a unique identifier.
struct RefusedCase {
    const char* fault;
    std::string text;
};

void PrintTo(const RefusedCase& testCase, std::ostream* out) {
    *out << testCase.fault;
}

class MeshReaderRefuses : public testing::TestWithParam<RefusedCase> {};

// Only the absence of a model and a non-empty reason are required, not the wording.
TEST_P(MeshReaderRefuses, WithAReasonAndNoModel) {
    const rkodReadResult result = rkodReadObj(GetParam().text, "bad.obj");
    EXPECT_FALSE(result.model);
    EXPECT_FALSE(result.problem.empty());
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, MeshReaderRefuses,
    testing::Values(
        RefusedCase{"FaceIndexZero", std::string(Square) + "f 0 1 2\n"},
        RefusedCase{"FaceIndexNegative", std::string(Square) + "f -1 -2 -3\n"},
        RefusedCase{"FaceIndexPastCount", std::string(Square) + "f 1 2 6\n"},
        RefusedCase{"FanIndexPastCount", std::string(Square) + "f 1 2 3 4 9\n"},
        RefusedCase{"NormalIndexWithoutNormals", std::string(Square) + "f 1//1 2//1 3//1\n"},
        RefusedCase{"TextureIndexPastCount", std::string(Square) + "vt 0 0\nf 1/1 2/2 3/1\n"},
        RefusedCase{"HugeIndex", std::string(Square) + "f 1 2 99999999999999999999\n"},
        RefusedCase{"LongKeyword", std::string(Square) + std::string(128, 'x') + "\n"},
        RefusedCase{"LongFaceWord", std::string(Square) + "f 1 2 " + std::string(127, '0') + "3\n"},
        RefusedCase{"ParameterVertex", std::string(Square) + "vp 0.5 0.5\n"},
        RefusedCase{"VertexKeywordTypo", std::string(Square) + "vx 1 2 3\n"},
        RefusedCase{"NoVertex", "g empty\n"}, RefusedCase{"EmptyFile", ""},
        RefusedCase{"AllVerticesEqual", "v 1 1 1\nv 1 1 1\nv 1 1 1\nf 1 2 3\n"},
        RefusedCase{"VertexWithTwoNumbers", "v 1 2\nv 0 0 0\nv 1 1 1\nf 1 2 3\n"},
        RefusedCase{"VertexNotANumber", "v 1 2 x\nv 0 0 0\nv 1 1 1\nf 1 2 3\n"},
        RefusedCase{"VertexBeyondFloat", "v 1 2 1e39\nv 0 0 0\nv 1 1 1\nf 1 2 3\n"},
        RefusedCase{"VertexBeyondDouble", "v 1e400 2 0\nv 0 0 0\nv 1 1 1\nf 1 2 3\n"},
        RefusedCase{"FaceOfTwoVertices", std::string(Square) + "f 1 2\n"},
        RefusedCase{"FaceOfMixedForms", std::string(Square) + "vt 0 0\nf 1/1 2 3\n"},
        RefusedCase{"FaceWordWithJunk", std::string(Square) + "f 1 2 3x\n"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.fault; });

TEST(MeshReader, LongCommentLinesAreSkippedWhole) {
    // A 300-character comment is skipped although a 128-character keyword is refused, and its v
    // and vq are never read.
    const rkodModel model =
        read("# " + std::string(300, 'c') + " v vq\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_EQ(model.numtriangles, 1u);
}

TEST(MeshReader, MissingFileIsReportedWithItsFullPath) {
    RecordingPrompter prompter;
    // The backslash in the file name becomes a slash in the joined path, and the open failure uses
    // the Stop icon.
    EXPECT_FALSE(rkodLoadObjFile("/nonexistent-folder", "low\\head-w.obj", prompter));
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].text,
              "Can't open data file \"/nonexistent-folder/low/head-w.obj\"");
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Stop);
}

TEST(MeshReader, RefusedFileIsReportedOnce) {
    RecordingPrompter prompter;
    // The refusal is reported once, as a Stop message naming the file.
    EXPECT_FALSE(rkodLoadObjFile(TARVIK_FIXTURE_DIR, "mesh_face_index_zero.obj", prompter));
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Stop);
    EXPECT_NE(prompter.entries[0].text.find("mesh_face_index_zero.obj"), std::string::npos);
}

TEST(MeshReader, ACommentLineIsSkippedWholeHoweverLongItsFirstWord) {
    // Neither a 201-character first word after # nor the face after #xxx is read.
    const rkodModel model = read("#" + std::string(200, '=') + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\n" +
                                 "#" + std::string(128, 'x') + " f 9 9 9\nf 1 2 3\n");
    EXPECT_EQ(model.numvertices, 3u);
    EXPECT_EQ(model.numtriangles, 1u);
}

TEST(MeshReader, ALoneCarriageReturnEndsALine) {
    const rkodModel model = read("v 0 0 0\rv 1 0 0\rv 0 1 0\rv 0 0 1\rg body\rf 1 2 3 4\r");
    ASSERT_EQ(model.numvertices, 4u);
    EXPECT_FLOAT_EQ(model.vertices[4][2], 1.0f);
    EXPECT_EQ(model.groups.front().name, " body");
    EXPECT_EQ(model.numtriangles, 2u);
}

TEST(MeshReader, LinesEndedByACarriageReturnAloneAreCounted) {
    const rkodReadResult result = rkodReadObj("v 0 0 0\rv 1 0 0\r\nv 0 1\r", "bad.obj");
    EXPECT_FALSE(result.model);
    EXPECT_EQ(result.line, 3);
}

TEST(MeshReader, NumbersAreRoundedOnceToFloat) {
    // Just above the halfway point between 1 and the next float: rounding to double first
    // lands on the halfway point, which then rounds to even, down to 1.
    const rkodModel model = read("v 1.00000005960464477539062500001 0 3.4028235e38\n"
                                 "v 0 1 -3.4028235e38\nv 1 1 1\nf 1 2 3\n");
    ASSERT_EQ(model.numvertices, 3u);
    // The number is rounded straight to float; rounding through double would land on the halfway
    // point and round to even, down to 1.
    EXPECT_EQ(model.vertices[1][0], std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(model.vertices[1][2], std::numeric_limits<float>::max());
    EXPECT_EQ(model.vertices[2][2], -std::numeric_limits<float>::max());
}

TEST(MeshReader, ANumberTooSmallForAFloatReadsAsZero) {
    // 1e-60 is too small for a float and 1e-400 too small for a double; all read as zero, and
    // -1e-400 keeps its sign.
    const rkodModel model = read("v 1e-60 -1e-60 1\nv 1e-400 0 0\nv 0 -1e-400 1\nf 1 2 3\n");
    ASSERT_EQ(model.numvertices, 3u);
    EXPECT_EQ(model.vertices[1][0], 0.0f);
    EXPECT_EQ(model.vertices[1][1], 0.0f);
    EXPECT_EQ(model.vertices[2][0], 0.0f);
    EXPECT_EQ(model.vertices[3][1], 0.0f);
    EXPECT_TRUE(std::signbit(model.vertices[3][1]));
}

TEST(MeshReader, ACopiedModelFindsItsOwnGroups) {
    rkodModel model = read(std::string(Square) + "g body\nf 1 2 3\ng ear\nf 2 3 4\n");
    // The copy owns its groups: changing a group of the copy leaves the original's material at 0.
    rkodModel copy = model;
    rkodGroup* body = rkodFindGroup(copy, " body");
    ASSERT_NE(body, nullptr);
    body->material = 7;
    EXPECT_EQ(rkodFindGroup(model, " body")->material, 0u);
    // Adding a name that exists returns that group and leaves the count at three.
    EXPECT_EQ(&rkodAddGroup(copy, " ear"), rkodFindGroup(copy, " ear"));
    EXPECT_EQ(copy.numgroups, 3u);
    EXPECT_EQ(rkodFindGroup(copy, "leg"), nullptr);
}
