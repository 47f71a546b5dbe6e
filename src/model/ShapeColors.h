#pragma once
// The colours of the robot's shapes and lamps, as pure functions of the scheme and of the
// lamp bytes of one frame (brightness 0 to 127 from the LED files; 0 is off).

#include <array>
#include <cstdint>
#include <span>

using rkColor = std::array<float, 4>;

inline constexpr rkColor DarkColor{0.2f, 0.2f, 0.2f, 1.0f};
inline constexpr rkColor PawColor{0.6f, 0.4f, 0.4f, 1.0f};
inline constexpr rkColor MarkerColor{0.5f, 1.0f, 0.5f, 1.0f};
inline constexpr rkColor BallColor{1.0f, 0.4f, 0.6f, 1.0f};
inline constexpr rkColor ShapeSpecular{0.2f, 0.2f, 0.04f, 1.0f};
inline constexpr float ShapeShininess = 3.712f;

// The body colour of a scheme; scheme 0 and unknown schemes give the shape's own colour.
rkColor schemeColor(int scheme, const rkColor& own, const rkColor& user);
// White, or for schemes 1 to 7 the complement of the scheme colour.
rkColor highlightColor(int scheme, const rkColor& user);

// One frame's lamp bytes, LedChannels of them.
using LampBytes = std::span<const std::uint8_t>;

// b / 128 + 0.2, limited to 1.
float lampLevel(std::uint8_t byte);
// The colour of one head channel, 0 to 33.
rkColor headChannelColor(int channel, LampBytes bytes);
// A face lamp fed by several channels: each later lit channel replaces the earlier colour.
rkColor faceLampColor(std::span<const int> channels, LampBytes bytes);
// The three back lamps: front, middle, rear.
std::array<rkColor, 3> backLampColors(LampBytes bytes);

// The lamp bytes of the current frame; all off for a frame outside the table.
LampBytes currentLampBytes();
