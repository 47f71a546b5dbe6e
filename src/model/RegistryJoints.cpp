/*
 * Forwards each JointAccess call to rkCoordinate's static joint registry, so callers act on the
 * live joints, their frame buffers and the current frame. Lookups by name that miss give zero,
 * default limits or no change. The exception is setMotor, which hands an unknown name to
 * reportUnknownJoint.
 */
#include "model/RegistryJoints.h"

#include "model/rkCoordinate.h"
#include "model/rkShape.h"

void RegistryJoints::setMotor(const std::string& name, float degrees) {
    rkCoordinate::setMotor(name, degrees);
}

void RegistryJoints::setMotorAt(const std::string& name, float degrees, int frame) {
    rkCoordinate::setMotor(name, degrees, frame);
}

// Unlike setMotor, this goes through the joint's own setValue, which warns when the value lies
// beyond a limit. An unknown name is ignored without a report.
void RegistryJoints::setValue(const std::string& name, float degrees) {
    if (rkCoordinate* joint = rkCoordinate::findJoint(name))
        joint->setValue(degrees);
}

float RegistryJoints::getMotor(const std::string& name) const {
    return rkCoordinate::getMotor(name);
}

bool RegistryJoints::isTwoState(const std::string& name) const {
    return rkCoordinate::isTwoState(name) != 0;
}

void RegistryJoints::loadFrame(int frame) {
    rkCoordinate::loadFrame(frame);
}

// Joints come back in usbMap's key order, so every joint precedes the joints below it.
std::vector<JointValue> RegistryJoints::jointValues() const {
    std::vector<JointValue> values;
    values.reserve(rkCoordinate::usbMap.size());
    for (const auto& [name, joint] : rkCoordinate::usbMap)
        values.push_back({name, joint->motorValue()});
    return values;
}

JointLimits RegistryJoints::limitsOf(const std::string& name) const {
    const rkCoordinate* joint = rkCoordinate::findJoint(name);
    return joint ? joint->limits() : JointLimits{};
}

float RegistryJoints::frameValueOf(const std::string& name, int frame) const {
    const rkCoordinate* joint = rkCoordinate::findJoint(name);
    return joint ? joint->frameValue(frame) : 0.0f;
}

void RegistryJoints::dragMotor(int pickNumber, float dx, float dy) {
    rkCoordinate::dragMotor(pickNumber, dx, dy);
}

void RegistryJoints::releaseMotor(int pickNumber) {
    rkCoordinate::releaseMotor(pickNumber);
}

// Only a registered joint that has a shape is highlighted; otherwise nothing happens.
void RegistryJoints::highlight(const std::string& name) {
    if (rkCoordinate* joint = rkCoordinate::findJoint(name))
        if (rkShape* shape = joint->shape())
            shape->highlight();
}
