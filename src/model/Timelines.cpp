/*
 * Defines the shared per-frame tables and the current frame, all zero-initialised.
 */
#include "model/Timelines.h"

int CurrentFrame = 0;
std::array<BodyFrame, MaxFrames> BodyTimeline{};
std::array<CameraFrame, MaxFrames> CameraTimeline{};
std::array<BallFrame, MaxFrames> BallTimeline{};
std::array<std::uint8_t, MaxFrames * LedChannels> LedTimeline{};
