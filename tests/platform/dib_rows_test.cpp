// Bitmap rows: each pixel turned to blue, green, red, each row padded to four bytes.
#include "platform/DibRows.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DibRows, RowBytesRoundUpToFour) {
    EXPECT_EQ(dibRowBytes(1), 4u);
    EXPECT_EQ(dibRowBytes(4), 12u);
    EXPECT_EQ(dibRowBytes(101), 304u); // 303 pixel bytes and one of padding
}

TEST(DibRows, PixelsTurnedAndRowsPadded) {
    // Two rows of one pixel each, bottom row first.
    const std::vector<std::uint8_t> rgb{1, 2, 3, 4, 5, 6};
    std::vector<std::uint8_t> out(8, 0xEE);
    packDibRows(rgb, 1, 2, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{3, 2, 1, 0, 6, 5, 4, 0}));
}

TEST(DibRows, ShortInputLeavesTheRestBlack) {
    const std::vector<std::uint8_t> rgb{9, 8, 7};
    std::vector<std::uint8_t> out(8, 0xEE);
    packDibRows(rgb, 1, 2, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{7, 8, 9, 0, 0, 0, 0, 0}));
}

TEST(DibRows, APixelCutShortKeepsTheColoursItHas) {
    // Red and green of the one pixel, no blue.
    const std::vector<std::uint8_t> rgb{9, 8};
    std::vector<std::uint8_t> out(4, 0xEE);
    packDibRows(rgb, 1, 1, out);
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 8, 9, 0}));
}
