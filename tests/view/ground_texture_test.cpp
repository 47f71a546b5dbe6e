/*
 * Checks the ground texture reader on byte buffers and files. readGroundTexture skips a P6 header,
 * including comment lines and fields split across lines, and returns exactly GroundTextureBytes of
 * image whatever sizes the header names; any extra bytes are dropped. Other formats, empty or
 * truncated input give NotRawPpm with an empty image. readGroundTextureFile reports a missing file
 * as CannotRead, and groundTextureMessage maps each error to the text the program shows.
 */
#include "view/GroundTexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds header text followed by imageBytes copies of fill; e.g. file("P6\n", 3) gives the header
// followed by three 7s.
std::vector<std::uint8_t> file(const std::string& header, std::size_t imageBytes,
                               std::uint8_t fill = 7) {
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), imageBytes, fill);
    return bytes;
}

TEST(GroundTexture, ReadsTheImageAfterCommentsAndSplitHeaderLines) {
    const auto bytes = file("P6\n# made by us\n512\n512 255\n", GroundTextureBytes);
    const GroundTextureResult result = readGroundTexture(bytes);
    ASSERT_EQ(result.error, GroundTextureError::None);
    EXPECT_EQ(result.image.size(), GroundTextureBytes);
    EXPECT_EQ(result.image.front(), 7);
}

TEST(GroundTexture, HeaderSizesAreNotUsed) {
    const auto bytes = file("P6\n16 16 255\n", GroundTextureBytes + 100, 9);
    const GroundTextureResult result = readGroundTexture(bytes);
    ASSERT_EQ(result.error, GroundTextureError::None);
    EXPECT_EQ(result.image.size(), GroundTextureBytes);
}

TEST(GroundTexture, ImageBytesThatLookLikeNewlinesStayInTheImage) {
    // The header ends at the single byte after 255, so image bytes equal to '\n' are not skipped
    // as header whitespace; otherwise the image would come out short.
    const auto bytes = file("P6\n512 512 255\n", GroundTextureBytes, '\n');
    const GroundTextureResult result = readGroundTexture(bytes);
    ASSERT_EQ(result.error, GroundTextureError::None);
    EXPECT_EQ(result.image.back(), '\n');
}

struct Refused {
    const char* name;
    std::string header;
    std::size_t imageBytes;
};

// Lets gtest print a failing case by its name instead of by its raw fields.
void PrintTo(const Refused& testCase, std::ostream* out) {
    *out << testCase.name;
}

class GroundTextureRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(GroundTextureRefused, IsNotARawPpm) {
    const GroundTextureResult result =
        readGroundTexture(file(GetParam().header, GetParam().imageBytes));
    EXPECT_EQ(result.error, GroundTextureError::NotRawPpm);
    EXPECT_TRUE(result.image.empty());
    EXPECT_STREQ(groundTextureMessage(result.error), "Not a raw PPM texture file");
}

// A short image is refused (ImageCutShort is one byte under a full image), while extra bytes are
// accepted as the earlier test shows.
INSTANTIATE_TEST_SUITE_P(
    Files, GroundTextureRefused,
    ::testing::Values(Refused{"AsciiPpm", "P3\n512 512 255\n", GroundTextureBytes},
                      Refused{"Empty", "", 0}, Refused{"HeaderCutShort", "P6\n512 512", 0},
                      Refused{"ImageCutShort", "P6\n512 512 255\n", GroundTextureBytes - 1}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST(GroundTexture, MissingFileCannotBeRead) {
    const GroundTextureResult result = readGroundTextureFile("/nonexistent/ground.ppm");
    EXPECT_EQ(result.error, GroundTextureError::CannotRead);
    EXPECT_STREQ(groundTextureMessage(result.error), "Can't read texture file");
}

// Checks that the shipped data file, which the window tests also load, reads without error.
TEST(GroundTexture, ShippedTextureReads) {
    const GroundTextureResult result =
        readGroundTextureFile(std::string(TARVIK_DATA_DIR) + "/ground.ppm");
    EXPECT_EQ(result.error, GroundTextureError::None);
}

} // namespace
