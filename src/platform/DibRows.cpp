/*
 * Packs tightly packed RGB rows into DIB rows: each row starts at a multiple of the padded row
 * size, its pixels swapped to blue, green, red, its padding left at the zero the output is first
 * filled with.
 */
#include "platform/DibRows.h"

#include <algorithm>

std::size_t dibRowBytes(int width) {
    const std::size_t pixelBytes = 3 * static_cast<std::size_t>(std::max(0, width));
    // Rounds up to four: width 5 is 15 pixel bytes, padded to 16.
    return (pixelBytes + 3) / 4 * 4;
}

void packDibRows(std::span<const std::uint8_t> rgb, int width, int height,
                 std::span<std::uint8_t> out) {
    const std::size_t rowBytes = dibRowBytes(width);
    const std::size_t pixelBytes = 3 * static_cast<std::size_t>(std::max(0, width));
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    for (std::size_t row = 0; row < static_cast<std::size_t>(std::max(0, height)); ++row) {
        const std::size_t from = row * pixelBytes;
        const std::size_t to = row * rowBytes;
        // Stops at the first row that doesn't fit in out or has no input left; later rows stay
        // zero.
        if (to + pixelBytes > out.size())
            return;
        if (from >= rgb.size())
            return;
        // Byte by byte: a pixel cut short by the input keeps the colours it has.
        const auto at = [&rgb](std::size_t i) { return i < rgb.size() ? rgb[i] : std::uint8_t{0}; };
        for (std::size_t i = 0; i + 2 < pixelBytes; i += 3) {
            out[to + i] = at(from + i + 2);
            out[to + i + 1] = at(from + i + 1);
            out[to + i + 2] = at(from + i);
        }
    }
}
