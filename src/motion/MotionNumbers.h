#pragma once
// The conversions every motion format shares. The formats take pi as 3.1416, not the full
// constant: files made with that value must keep their bytes.

#include <cmath>
#include <cstdint>
#include <limits>

inline constexpr double MotionPi = 3.1416;

// Truncation toward zero, held inside the 32-bit range so that no value read from a file
// makes the conversion undefined.
inline std::int32_t truncateToInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// degrees x 3.1416 x (1/180), each product in double precision, in that order.
inline double degreesToRadians(double degrees) {
    return degrees * MotionPi * (1.0 / 180.0);
}

// Motion files carry microradians truncated toward zero: 90 degrees is 1,570,800.
inline std::int32_t degreesToMicroradians(double degrees) {
    return truncateToInt32(degreesToRadians(degrees) * 1000000.0);
}
