/*
 * Checks the colour helpers: schemeColor picks a body colour by scheme number, highlightColor
 * gives a highlight for a scheme, and headChannelColor, faceLampColor and backLampColors turn a
 * 40-byte array of lamp levels into colours. Each test builds its bytes with lamps, which lights
 * only the channels it names. Red, green and blue are compared through expectColor, and alpha must
 * be exactly 1.
 */
#include "model/ShapeColors.h"
#include "support/ExpectNear.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Every colour of the schemes is opaque.
void expectOpaque(const rkColor& c, float r, float g, float b) {
    expectColor(c, r, g, b);
    EXPECT_FLOAT_EQ(c[3], 1.0f);
}

// Starts from forty zero bytes and sets each named channel to its value cut to a byte. A channel
// must be below 40.
std::array<std::uint8_t, 40> lamps(std::initializer_list<std::pair<int, int>> lit) {
    std::array<std::uint8_t, 40> bytes{};
    for (auto [channel, value] : lit)
        bytes[channel] = std::uint8_t(value);
    return bytes;
}

const rkColor Own{0.2f, 0.8f, 0.8f, 1.0f};
const rkColor User{0.1f, 0.2f, 0.3f, 1.0f};

} // namespace

// Schemes 0, 8 and -1 all give the Own colour and scheme 7 the User colour, so numbers outside 1
// to 7 fall back to Own as 0 does.
TEST(ShapeColors, SchemesGiveTheirBodyColour) {
    expectOpaque(schemeColor(0, Own, User), 0.2f, 0.8f, 0.8f);
    expectOpaque(schemeColor(1, Own, User), 0.81f, 0.81f, 0.8f);
    expectOpaque(schemeColor(2, Own, User), 0.81f, 0.81f, 0.9f);
    expectOpaque(schemeColor(3, Own, User), 0.3f, 0.3f, 0.3f);
    expectOpaque(schemeColor(4, Own, User), 0.9f, 0.3f, 0.3f);
    expectOpaque(schemeColor(5, Own, User), 0.9f, 0.9f, 0.95f);
    expectOpaque(schemeColor(6, Own, User), 0.9f, 0.6f, 0.0f);
    expectOpaque(schemeColor(7, Own, User), 0.1f, 0.2f, 0.3f);
    expectOpaque(schemeColor(8, Own, User), 0.2f, 0.8f, 0.8f);
    expectOpaque(schemeColor(-1, Own, User), 0.2f, 0.8f, 0.8f);
}

// Schemes 0 and 9 highlight in white, while scheme 7 gives 1 minus each User channel: 1 - 0.1 =
// 0.9, 1 - 0.2 = 0.8 and 1 - 0.3 = 0.7.
TEST(ShapeColors, HighlightIsWhiteOrTheComplement) {
    expectOpaque(highlightColor(0, User), 1, 1, 1);
    expectOpaque(highlightColor(9, User), 1, 1, 1);
    expectOpaque(highlightColor(3, User), 0.7f, 0.7f, 0.7f);
    expectOpaque(highlightColor(6, User), 0.1f, 0.4f, 1.0f);
    expectOpaque(highlightColor(7, User), 0.9f, 0.8f, 0.7f);
}

// With every byte zero, each head channel 0 to 33 and each back lamp shows 0.2 grey.
TEST(ShapeColors, AllLampsOffShowGrey) {
    const auto bytes = lamps({});
    for (int channel = 0; channel < 34; ++channel)
        expectOpaque(headChannelColor(channel, bytes), 0.2f, 0.2f, 0.2f);
    for (const rkColor& c : backLampColors(bytes))
        expectOpaque(c, 0.2f, 0.2f, 0.2f);
}

// A level of 64 lifts a component from 0.2 to 0.7, so each step adds 0.5 / 64. A level of 1 on
// channel 0 therefore gives 0.2 + 0.0078125 = 0.2078125 green, which replaces the white from
// channel 14.
TEST(ShapeColors, FaceLampOneIsLimitedWhiteThenGreenWhenItsLaterChannelLights) {
    const int channels[] = {14, 0};
    expectOpaque(faceLampColor(channels, lamps({{14, 200}})), 1, 1, 1);
    expectOpaque(faceLampColor(channels, lamps({{14, 200}, {0, 1}})), 0.2f, 0.2078125f, 0.2f);
}

TEST(ShapeColors, ChannelColoursByKind) {
    const auto bytes = lamps({{2, 64}, {12, 64}, {26, 64}, {31, 64}, {28, 64}, {30, 128}});
    expectOpaque(headChannelColor(2, bytes), 0.2f, 0.7f, 0.2f);
    expectOpaque(headChannelColor(12, bytes), 0.2f, 0.2f, 0.7f);
    expectOpaque(headChannelColor(26, bytes), 0.7f, 0.2f, 0.2f);
    expectOpaque(headChannelColor(31, bytes), 0.2f, 0.2f, 0.7f);
    // Channel 29 takes its colour from channels 28 and 30: 64 on channel 28 gives 0.7 red, and 128
    // on channel 30 reaches the full 1.0 blue.
    expectOpaque(headChannelColor(29, bytes), 0.7f, 0.2f, 1.0f);
    // Ears: channel 32 orange, 33 white.
    expectOpaque(headChannelColor(32, lamps({{32, 64}})), 0.7f, 0.45f, 0.2f);
    expectOpaque(headChannelColor(33, lamps({{33, 32}})), 0.45f, 0.45f, 0.45f);
}

// Channels 34 to 39 feed three back lamps, two channels each. 127 on both 38 and 39 drives lamp 2
// to white.
TEST(ShapeColors, BackLampFormulas) {
    expectOpaque(backLampColors(lamps({{34, 128}}))[0], 0.2f, 0.2f, 1.0f);
    expectOpaque(backLampColors(lamps({{35, 32}}))[0], 0.45f, 0.45f, 0.45f);
    expectOpaque(backLampColors(lamps({{36, 64}}))[1], 0.7f, 0.45f, 0.2f);
    expectOpaque(backLampColors(lamps({{37, 32}}))[1], 0.45f, 0.45f, 0.45f);
    expectOpaque(backLampColors(lamps({{38, 64}}))[2], 0.7f, 0.2f, 0.2f);
    expectOpaque(backLampColors(lamps({{38, 127}, {39, 127}}))[2], 1.0f, 1.0f, 1.0f);
}
