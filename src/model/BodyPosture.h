#pragma once
// The body posture that places the whole robot: roll, pitch and yaw in degrees; height, x and
// z in millimetres, always in this order (the order of the pose file's body line, of the six
// body setters and of BodyTimeline's fields).
//
// One shape, two number types: the robot, the view and the pose files hold reals
// (BodyPosture); BodyTimeline holds each value truncated toward zero (BodyFrame), the
// truncation happening where a build writes the table.

#include "motion/MotionNumbers.h"

#include <cstdint>

enum BodyValue { BodyRoll, BodyPitch, BodyYaw, BodyHeight, BodyX, BodyZ };
inline constexpr int BodyValueCount = 6;

template <typename T> struct BodyValues {
    T roll{}, pitch{}, yaw{}, height{}, x{}, z{};

    T& operator[](int which) {
        switch (which) {
        case BodyRoll:
            return roll;
        case BodyPitch:
            return pitch;
        case BodyYaw:
            return yaw;
        case BodyHeight:
            return height;
        case BodyX:
            return x;
        default:
            return z;
        }
    }
    const T& operator[](int which) const { return const_cast<BodyValues&>(*this)[which]; }
    bool operator==(const BodyValues&) const = default;

    // The six-value fan-out: set(which, value) for the first `count` values, in order.
    template <typename Set> void forEach(Set&& set, int count = BodyValueCount) const {
        for (int i = 0; i < count && i < BodyValueCount; ++i)
            set(static_cast<BodyValue>(i), (*this)[i]);
    }
};

using BodyPosture = BodyValues<double>;
using BodyFrame = BodyValues<std::int32_t>;

// Each value truncated toward zero, as BodyTimeline holds it.
inline BodyFrame truncatedBody(const BodyPosture& body) {
    BodyFrame frame;
    body.forEach(
        [&frame](BodyValue which, double value) { frame[which] = truncateToInt32(value); });
    return frame;
}

inline BodyPosture realBody(const BodyFrame& frame) {
    BodyPosture body;
    frame.forEach([&body](BodyValue which, std::int32_t value) { body[which] = value; });
    return body;
}
