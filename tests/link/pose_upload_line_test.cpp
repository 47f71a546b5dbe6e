#include "link/PoseUploadLine.h"

#include <gtest/gtest.h>

namespace {

struct UploadCase {
    float degrees;
    const char* line;
};
void PrintTo(const UploadCase& c, std::ostream* out) {
    *out << c.degrees;
}

class PoseUploadLineTest : public testing::TestWithParam<UploadCase> {};

TEST_P(PoseUploadLineTest, SignFlagAndTenthsTruncatedTowardZero) {
    const std::string line = poseUploadLine(GetParam().degrees);
    EXPECT_EQ(line, GetParam().line);
    EXPECT_EQ(line.size(), PoseUploadLineSize);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PoseUploadLineTest,
    testing::Values(UploadCase{-12.34f, "1 0123\r"}, UploadCase{5.0f, "0 0050\r"},
                    // -0.5 tenths truncates to 0, which is not negative.
                    UploadCase{-0.05f, "0 0000\r"},
                    // Single precision: 2.3f * 10 is 23, 0.7f * 10 is 7.
                    UploadCase{2.3f, "0 0023\r"}, UploadCase{0.7f, "0 0007\r"},
                    UploadCase{0.0f, "0 0000\r"}, UploadCase{999.9f, "0 9999\r"},
                    UploadCase{-999.9f, "1 9999\r"},
                    // Beyond four digits the line is clamped, never longer.
                    UploadCase{1000.0f, "0 9999\r"}, UploadCase{-54321.0f, "1 9999\r"},
                    UploadCase{3.0e38f, "0 9999\r"}));

} // namespace
