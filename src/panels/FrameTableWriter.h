#pragma once
// The third part of a frame build: writing a pair's frames into the tables, the body posture
// into BodyTimeline (each value truncated toward zero) and each joint through setMotorAt, so
// the joint's limits and the ears' snap apply to every written value.

#include "model/Timelines.h"

#include <array>
#include <string>
#include <vector>

class JointAccess;
struct BodySpan;

class FrameTableWriter {
public:
    FrameTableWriter(JointAccess& joints, std::array<BodyFrame, MaxFrames>& body)
        : joints_(joints), body_(body) {}

    // Frames first to first + n.
    void writeBody(int first, const BodySpan& span);
    void writeJoint(const std::string& name, int first, const std::vector<float>& frames);

private:
    JointAccess& joints_;
    std::array<BodyFrame, MaxFrames>& body_;
};
