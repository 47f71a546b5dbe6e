#pragma once
// Device-independent bitmap rows, as the screen image and the full-frame movie store them:
// bottom row first, each pixel blue, green, red, each row padded with zeros to four bytes.

#include <cstddef>
#include <cstdint>
#include <span>

// The bytes of one row of `width` pixels with its padding.
std::size_t dibRowBytes(int width);

// Fills `out` (dibRowBytes(width) x height bytes) from `height` rows of `width` red, green,
// blue triples in the same bottom-up order; pixels missing from a short input are black.
void packDibRows(std::span<const std::uint8_t> rgb, int width, int height,
                 std::span<std::uint8_t> out);
