/*
 * Computes shape and lamp colours as arithmetic on a scheme number or on one frame's lamp bytes.
 * Only currentLampBytes reads program state: the LED timeline row at CurrentFrame. Channels
 * outside the byte span read as 0, and every colour component is capped at 1.
 */
#include "model/ShapeColors.h"

#include "model/Timelines.h"

#include <algorithm>

namespace {

float limited(float value) {
    return std::min(value, 1.0f);
}

rkColor rgb(float red, float green, float blue) {
    return {limited(red), limited(green), limited(blue), 1.0f};
}

// Negative or too-large channel numbers read as an unlit 0 instead of indexing past the span.
float byteAt(LampBytes bytes, int channel) {
    return channel >= 0 && std::size_t(channel) < bytes.size() ? float(bytes[channel]) : 0.0f;
}

} // namespace

rkColor schemeColor(int scheme, const rkColor& own, const rkColor& user) {
    switch (scheme) {
    case 1:
        return {0.81f, 0.81f, 0.8f, 1.0f};
    case 2:
        return {0.81f, 0.81f, 0.9f, 1.0f};
    case 3:
        return {0.3f, 0.3f, 0.3f, 1.0f};
    case 4:
        return {0.9f, 0.3f, 0.3f, 1.0f};
    case 5:
        return {0.9f, 0.9f, 0.95f, 1.0f};
    case 6:
        return {0.9f, 0.6f, 0.0f, 1.0f};
    case 7:
        return user;
    default:
        return own;
    }
}

// Scheme 7 complements the user colour. For example, scheme 4 (0.9, 0.3, 0.3) gives (0.1, 0.7,
// 0.7). The rkColor{} passed as own is never returned, because schemes 1 to 7 never fall to the
// default.
rkColor highlightColor(int scheme, const rkColor& user) {
    if (scheme < 1 || scheme > 7)
        return {1.0f, 1.0f, 1.0f, 1.0f};
    const rkColor base = schemeColor(scheme, rkColor{}, user);
    return {1.0f - base[0], 1.0f - base[1], 1.0f - base[2], 1.0f};
}

float lampLevel(std::uint8_t byte) {
    // For example, byte 64 gives 0.7; byte 127 gives about 1.19, capped to 1.
    return limited(byte / 128.0f + 0.2f);
}

rkColor headChannelColor(int channel, LampBytes bytes) {
    // v serves only the single-byte groups; channels 28 to 33 mix several bytes below.
    const float v = limited(byteAt(bytes, channel) / 128.0f + 0.2f);
    if (channel >= 0 && channel <= 3)
        return rgb(0.2f, v, 0.2f);
    if ((channel >= 4 && channel <= 11) || (channel >= 14 && channel <= 25))
        return rgb(v, v, v);
    if (channel == 12 || channel == 13 || channel == 31)
        return rgb(0.2f, 0.2f, v);
    if (channel == 26 || channel == 27)
        return rgb(v, 0.2f, 0.2f);
    if (channel >= 28 && channel <= 30) {
        auto level = [&](int n) { return byteAt(bytes, n) / 128.0f + 0.2f; };
        return rgb(level(28), level(29), level(30));
    }
    // Channels 32 and 33 share one mixed colour: b32 = 64 and b33 = 0 give red 0.7, green 0.45,
    // blue 0.2.
    if (channel == 32 || channel == 33) {
        const float b32 = byteAt(bytes, 32), b33 = byteAt(bytes, 33);
        return rgb((b32 + b33) / 128.0f + 0.2f, b32 / 256.0f + b33 / 128.0f + 0.2f,
                   b33 / 128.0f + 0.2f);
    }
    return rgb(0.2f, 0.2f, 0.2f);
}

rkColor faceLampColor(std::span<const int> channels, LampBytes bytes) {
    if (channels.empty())
        return rgb(0.2f, 0.2f, 0.2f);
    rkColor color = headChannelColor(channels[0], bytes);
    // Order matters: the last listed channel whose byte is nonzero wins. If none is lit, the first
    // channel's colour is kept.
    for (std::size_t i = 1; i < channels.size(); ++i)
        if (byteAt(bytes, channels[i]) != 0)
            color = headChannelColor(channels[i], bytes);
    return color;
}

std::array<rkColor, 3> backLampColors(LampBytes bytes) {
    auto b = [&](int n) { return byteAt(bytes, n); };
    return {
        rgb(b(35) / 128.0f + 0.2f, b(35) / 128.0f + 0.2f, (b(34) + b(35)) / 128.0f + 0.2f),
        rgb((b(36) + b(37)) / 128.0f + 0.2f, b(36) / 256.0f + b(37) / 128.0f + 0.2f,
            b(37) / 128.0f + 0.2f),
        rgb((b(38) + b(39)) / 128.0f + 0.2f, b(39) / 128.0f + 0.2f, b(39) / 128.0f + 0.2f),
    };
}

LampBytes currentLampBytes() {
    // An all-zero static row is returned for an out-of-range frame, so the span always points at
    // storage that outlives the call.
    static const std::array<std::uint8_t, LedChannels> off{};
    if (!isFrameInRange(CurrentFrame))
        return LampBytes(off);
    // Points into LedTimeline without copying, so later writes to the table show through the span.
    return LampBytes(LedTimeline.data() + std::size_t(CurrentFrame) * LedChannels, LedChannels);
}
