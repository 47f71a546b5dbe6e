/*
 * Gives range-checked access to the per-frame tables. A frame outside them is ignored, or falls
 * back to entry 0.
 */
#include "view/FrameTables.h"

#include "model/JointAccess.h"

std::optional<FrameTables::Frame> FrameTables::makeCurrent(int frame) {
    if (!isFrameInRange(frame))
        return std::nullopt;
    // The range check above keeps CurrentFrame from ever taking an out-of-range frame here.
    CurrentFrame = frame;
    joints_.loadFrame(frame);
    const auto index = static_cast<std::size_t>(frame);
    return Frame{body_[index], camera_[index]};
}

void FrameTables::loadJoints(int frame) {
    if (isFrameInRange(frame))
        joints_.loadFrame(frame);
}

const BodyFrame& FrameTables::body(int frame) const {
    return body_[isFrameInRange(frame) ? static_cast<std::size_t>(frame) : 0];
}
