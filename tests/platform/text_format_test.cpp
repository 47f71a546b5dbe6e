#include "platform/TextFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(TextFormat, WritesRealsAsPrintfFixed) {
    EXPECT_EQ(formatReal(0.5), "0.500000");
    EXPECT_EQ(formatReal(-12.25), "-12.250000");
    EXPECT_EQ(formatReal(3.1416, 4), "3.1416");
    EXPECT_EQ(formatReal(1e6), "1000000.000000");
    EXPECT_EQ(formatReal(0.0000004), "0.000000");
    EXPECT_EQ(formatReal(0.0000005000001), "0.000001");
    EXPECT_EQ(formatInt(-42), "-42");
}

TEST(TextFormat, ParsesWholeTokensOnly) {
    EXPECT_EQ(parseReal("0.75"), 0.75);
    EXPECT_EQ(parseReal("  -1.5\r\n"), -1.5);
    EXPECT_EQ(parseReal("+2"), 2.0);
    EXPECT_EQ(parseReal("1e3"), 1000.0);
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
    EXPECT_EQ(parseIntInRange("1024", 0, 1024), 1024);
    EXPECT_FALSE(parseIntInRange("1025", 0, 1024));
}

TEST(TextFormat, ScansTheNumberAtTheFrontAsScanfDoes) {
    std::size_t used = 0;
    EXPECT_EQ(scanReal("  12.5abc", &used), 12.5);
    EXPECT_EQ(used, 6u);
    EXPECT_EQ(scanInt("7 8", &used), 7);
    EXPECT_EQ(used, 1u);
    EXPECT_FALSE(scanInt("x7", &used));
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
