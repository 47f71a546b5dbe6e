#pragma once
// The login digest's own values. The robot's service manager computes the same digest, so
// these are fixed for good: the program and every stand-in for the robot take them from here.

#include <array>
#include <cstdint>

namespace authdigest {

// The four starting words A, B, C, D.
inline constexpr std::array<std::uint32_t, 4> InitialWords = {0x6B6F7275u, 0x3D1E5A97u, 0xC4A2F10Bu,
                                                              0x8E37B64Du};
// Stands in for the second round's fourth additive constant.
inline constexpr std::uint32_t TwentiethConstant = 0x5F0C93A1u;
// Closes the key and challenge inside the block.
inline constexpr std::uint8_t EndMarker = 0xA7u;

} // namespace authdigest
