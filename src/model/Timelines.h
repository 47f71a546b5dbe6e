#pragma once
// The program-wide per-frame tables and the current frame. A frame is 16 ms; a motion has at
// most 11,250 frames and 1024 keyframes. Every table is zero at program start.

#include "model/BodyPosture.h"

#include <array>
#include <cstdint>

inline constexpr int MaxFrames = 11250;
inline constexpr int LastFrameLimit = MaxFrames - 1;
inline constexpr int MaxKeyframes = 1024;
inline constexpr int FrameMilliseconds = 16;
inline constexpr int LedChannels = 40;

// Eye position in scene units, rotation in degrees.
struct CameraFrame {
    float eyeX = 0, eyeY = 0, eyeZ = 0, rotationX = 0, rotationY = 0;
};

struct BallFrame {
    float x = 0, y = 0, z = 0;
};

// The index into every per-frame table; set by making a frame current and by playback.
extern int CurrentFrame;

extern std::array<BodyFrame, MaxFrames> BodyTimeline;
extern std::array<CameraFrame, MaxFrames> CameraTimeline;
extern std::array<BallFrame, MaxFrames> BallTimeline;
// Lamp brightness 0 (off) to 127; frame f's channel c is element f * LedChannels + c.
extern std::array<std::uint8_t, MaxFrames * LedChannels> LedTimeline;

inline bool isFrameInRange(int frame) {
    return frame >= 0 && frame < MaxFrames;
}
