/*
 * Formats one Set Pose joint line from a float angle; NaN is sent as 0.
 */
#include "link/PoseUploadLine.h"

#include <cmath>
#include <cstdio>

std::string poseUploadLine(float degrees) {
    const float tenths = std::trunc(degrees * 10.0f);
    int value = 0;
    if (!std::isnan(tenths))
        value = static_cast<int>(std::fmax(-9999.0f, std::fmin(9999.0f, tenths)));
    char line[16];
    std::snprintf(line, sizeof line, "%d %04d\r", value < 0 ? 1 : 0, value < 0 ? -value : value);
    return line;
}
