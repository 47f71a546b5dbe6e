#pragma once
// One joint of Set Pose as the robot's console takes it: "%d %04d\r", a sign flag (1 when the
// value is negative) and the magnitude of the joint's angle in tenths of a degree, truncated
// toward zero. Always 7 bytes: the robot reads the lines by length.

#include <cstddef>
#include <string>

inline constexpr std::size_t PoseUploadLineSize = 7;

// The tenths are computed in single precision, the joint's own type, so 2.3 degrees is sent
// as 23 (in double it would be 22.99... and truncate to 22). A magnitude of 10,000 or more is
// sent as 9999.
std::string poseUploadLine(float degrees);
