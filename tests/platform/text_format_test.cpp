/*
 * Checks the text/number conversions: reals written with six fixed decimals as printf writes them,
 * parsing that accepts only a whole token and refuses trailing text, non-finite values and
 * overflow, scanning that reads a number at the front and reports how many characters it used, and
 * float parsing rounded once straight from the text. Values too small for the type read as a zero
 * keeping the sign, while those too large are refused. One table-driven helper checks that rule
 * for both the double and the float parser.
 */
#include "platform/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

TEST(TextFormat, WritesRealsAsPrintfFixed) {
    EXPECT_EQ(formatReal(0.5), "0.500000");
    EXPECT_EQ(formatReal(-12.25), "-12.250000");
    EXPECT_EQ(formatReal(3.1416, 4), "3.1416");
    EXPECT_EQ(formatReal(1e6), "1000000.000000");
    EXPECT_EQ(formatReal(0.0000004), "0.000000");
    // 0.0000004 rounds down to zero, while a value just over half of the last digit rounds up; the
    // tie 0.0000005 itself is avoided.
    EXPECT_EQ(formatReal(0.0000005000001), "0.000001");
    EXPECT_EQ(formatInt(-42), "-42");
}

TEST(TextFormat, ParsesWholeTokensOnly) {
    EXPECT_EQ(parseReal("0.75"), 0.75);
    EXPECT_EQ(parseReal("  -1.5\r\n"), -1.5);
    EXPECT_EQ(parseReal("+2"), 2.0);
    EXPECT_EQ(parseReal("1e3"), 1000.0);
    // A comma is not taken as a decimal point.
    EXPECT_FALSE(parseReal("0,75"));
    EXPECT_FALSE(parseReal("1.5x"));
    EXPECT_FALSE(parseReal(""));
    EXPECT_FALSE(parseReal("nan"));
    EXPECT_FALSE(parseReal("inf"));
    EXPECT_FALSE(parseReal("1e999"));
    EXPECT_FALSE(parseReal("+-1"));
    EXPECT_EQ(parseInt("-17"), -17);
    EXPECT_FALSE(parseInt("12.5"));
    EXPECT_FALSE(parseInt("99999999999999999999"));
    // The range includes its upper end: 1024 is accepted and 1025 is refused.
    EXPECT_EQ(parseIntInRange("1024", 0, 1024), 1024);
    EXPECT_FALSE(parseIntInRange("1025", 0, 1024));
}

TEST(TextFormat, ScansTheNumberAtTheFrontAsScanfDoes) {
    std::size_t used = 0;
    EXPECT_EQ(scanReal("  12.5abc", &used), 12.5);
    // The count includes the two leading blanks: 2 + "12.5" (4) = 6.
    EXPECT_EQ(used, 6u);
    EXPECT_EQ(scanInt("7 8", &used), 7);
    EXPECT_EQ(used, 1u);
    EXPECT_FALSE(scanInt("x7", &used));
    // When nothing is read, used is set back to 0.
    EXPECT_EQ(used, 0u);
}

TEST(TextFormat, ParsesFloatsRoundedOnce) {
    EXPECT_EQ(parseFloat(" +1.5 "), 1.5f);
    EXPECT_EQ(parseFloat("3.4028235e38"), std::numeric_limits<float>::max());
    EXPECT_EQ(parseFloat("-3.4028235e38"), -std::numeric_limits<float>::max());
    // Just above the halfway point between 1 and the next float.
    EXPECT_EQ(parseFloat("1.00000005960464477539062500001"), std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(parseFloat("1e-50"), 0.0f);
    EXPECT_TRUE(std::signbit(*parseFloat("-1e-50")));
    EXPECT_EQ(parseFloat("3.5e38"), std::nullopt);
    EXPECT_EQ(parseFloat("-1e39"), std::nullopt);
    EXPECT_EQ(parseFloat("inf"), std::nullopt);
    EXPECT_EQ(parseFloat("nan"), std::nullopt);
    EXPECT_EQ(parseFloat("1.5x"), std::nullopt);
    EXPECT_EQ(parseFloat(""), std::nullopt);
}

namespace {

struct TinyOrHuge {
    std::string_view text;
    bool read;     // false: refused
    bool negative; // the sign of the zero read
};

// As formatted input reads them: too small for the type reads as zero with its sign, too
// large is no number.
constexpr TinyOrHuge RealCases[] = {
    {"1e-400", true, false},
    {"-1e-400", true, true},
    {"+1e-400", true, false},
    {" 2e-324 ", true, false},
    {"10e-325", true, false},
    {"0.00001e-320", true, false},
    {"-123456789e-99999999999999999999", true, true},
    {"1e400", false, false},
    {"-1e400", false, false},
    {"0.0001e313", false, false},
    {"1e99999999999999999999", false, false},
    {"1e-400x", false, false},
};

// Half of float's smallest subnormal is about 7.006e-46, so 7e-46 rounds to zero; 1e39 exceeds the
// float maximum of about 3.4e38.
constexpr TinyOrHuge FloatCases[] = {
    {"1e-400", true, false}, {"-1e-400", true, true}, {"1e-46", true, false},
    {"-7e-46", true, true},  {"1e39", false, false},  {"-1e400", false, false},
};

// Each case read by `parse`: a zero of the case's sign, or nothing.
template <std::size_t N, typename Parse>
void expectTinyOrHuge(const TinyOrHuge (&cases)[N], Parse parse) {
    for (const TinyOrHuge& c : cases) {
        const auto value = parse(c.text);
        ASSERT_EQ(value.has_value(), c.read) << c.text;
        if (!value)
            continue;
        // Comparing with zero also passes for -0, so the sign is checked on the next line.
        EXPECT_EQ(*value, 0) << c.text;
        EXPECT_EQ(std::signbit(*value), c.negative) << c.text;
    }
}

} // namespace

TEST(TextFormat, RealsTooSmallReadAsSignedZeroAndTooLargeAreRefused) {
    expectTinyOrHuge(RealCases, parseReal);
}

TEST(TextFormat, FloatsTooSmallReadAsSignedZeroAndTooLargeAreRefused) {
    expectTinyOrHuge(FloatCases, parseFloat);
}

TEST(TextFormat, ScanningPassesOverANumberTooSmallForADouble) {
    std::size_t used = 0;
    EXPECT_EQ(scanReal(" -1e-400 5", &used), 0.0);
    // One blank plus "-1e-400" is eight characters; scanning stops before " 5".
    EXPECT_EQ(used, 8u);
    EXPECT_FALSE(scanReal("1e400 5", &used));
    // A number too large fails the scan and leaves used at 0.
    EXPECT_EQ(used, 0u);
}
