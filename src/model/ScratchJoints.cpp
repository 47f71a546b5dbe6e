/*
 * Holds a private copy of every joint's limits and value, taken from the wrapped JointAccess at
 * construction, and applies each set to that copy through the limits' taken rule. Frame reads
 * still go to the wrapped joints. Those joints are written only when setMotor passes on a name
 * that is not held. The held set is fixed at construction, so joints registered later are not seen
 * here.
 */
#include "model/ScratchJoints.h"

#include "model/Timelines.h"

#include <cmath>

// Limits are read one name at a time from the same JointAccess; a listed name it cannot find gets
// default limits.
ScratchJoints::ScratchJoints(JointAccess& joints) : joints_(joints) {
    for (const JointValue& joint : joints.jointValues())
        held_[joint.name] = Joint{joints.limitsOf(joint.name), joint.degrees};
}

void ScratchJoints::setMotor(const std::string& name, float degrees) {
    const auto found = held_.find(name);
    if (found == held_.end()) {
        // The robot's joints change nothing for a name they do not know; they say so.
        joints_.setMotor(name, degrees);
        return;
    }
    // A NaN leaves the held value unchanged; otherwise limits.taken decides what is stored.
    if (!std::isnan(degrees))
        found->second.value = found->second.limits.taken(degrees);
}

// Unknown names and NaN change nothing here and, unlike setMotor, produce no report.
void ScratchJoints::setMotorAt(const std::string& name, float degrees, int /*frame*/) {
    if (const auto found = held_.find(name); found != held_.end() && !std::isnan(degrees))
        found->second.value = found->second.limits.taken(degrees);
}

void ScratchJoints::setValue(const std::string& name, float degrees) {
    setMotorAt(name, degrees, 0);
}

float ScratchJoints::getMotor(const std::string& name) const {
    const auto found = held_.find(name);
    return found == held_.end() ? 0.0f : found->second.value;
}

bool ScratchJoints::isTwoState(const std::string& name) const {
    const auto found = held_.find(name);
    return found != held_.end() && found->second.limits.twoState;
}

// An out-of-range frame leaves every held value as it was. Otherwise each value becomes the
// wrapped joints' buffer entry, which is not passed through taken.
void ScratchJoints::loadFrame(int frame) {
    if (!isFrameInRange(frame))
        return;
    for (auto& [name, joint] : held_)
        joint.value = joints_.frameValueOf(name, frame);
}

std::vector<JointValue> ScratchJoints::jointValues() const {
    std::vector<JointValue> values;
    values.reserve(held_.size());
    for (const auto& [name, joint] : held_)
        values.push_back({name, joint.value});
    return values;
}

JointLimits ScratchJoints::limitsOf(const std::string& name) const {
    const auto found = held_.find(name);
    return found == held_.end() ? JointLimits{} : found->second.limits;
}

// Reads the wrapped joints' buffers, since held values never enter a frame buffer.
float ScratchJoints::frameValueOf(const std::string& name, int frame) const {
    return joints_.frameValueOf(name, frame);
}
