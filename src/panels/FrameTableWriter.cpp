/*
 * Copies a kernel's frames for one keyframe pair into the body table and, through JointAccess,
 * into the joint buffers, starting at the pair's first frame.
 */
#include "panels/FrameTableWriter.h"

#include "model/JointAccess.h"
#include "panels/InterpolationKernel.h"

void FrameTableWriter::writeBody(int first, const BodySpan& span) {
    for (std::size_t t = 0; t < span.frames.size(); ++t) {
        // Frame t of the span goes to table row first + t.
        BodyFrame& entry = body_[static_cast<std::size_t>(first) + t];
        const BodyFrame value = truncatedBody(span.frames[t]);
        entry.roll = value.roll;
        entry.pitch = value.pitch;
        entry.yaw = value.yaw;
        entry.height = value.height;
        // When withXZ is false, as after a pose with four body values, x and z keep what the table
        // already held.
        if (span.withXZ) {
            entry.x = value.x;
            entry.z = value.z;
        }
    }
}

void FrameTableWriter::writeJoint(const std::string& name, int first, const std::vector<float>& frames) {
    for (std::size_t t = 0; t < frames.size(); ++t)
        joints_.setMotorAt(name, frames[t], first + static_cast<int>(t));
}
