#pragma once
// What the motion formats and the frame build need of the joint registry: setting a joint
// (limits and the ears' two-state snap applied), reading it back, and walking the joints in
// the registry's key order. The robot model implements it; tests use a small double.

#include <string>
#include <vector>

struct JointValue {
    std::string name; // USB name
    float degrees = 0;
};

class JointAccess {
public:
    virtual ~JointAccess() = default;

    // Writes the value at CurrentFrame; a name not in the registry gives the registry's own
    // message and changes nothing.
    virtual void setMotor(const std::string& name, float degrees) = 0;
    // Writes the value at the given frame; a name not in the registry is ignored silently.
    virtual void setMotorAt(const std::string& name, float degrees, int frame) = 0;
    // 0.0 and false for a name not in the registry.
    virtual float getMotor(const std::string& name) const = 0;
    virtual bool isTwoState(const std::string& name) const = 0;
    // Every joint's value := its buffer entry of that frame.
    virtual void loadFrame(int frame) = 0;
    // The joints in the registry's key order with their current values.
    virtual std::vector<JointValue> jointValues() const = 0;
};
