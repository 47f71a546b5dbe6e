#pragma once
// How everything outside the robot model reaches its joints: setting a joint (limits and the
// ears' two-state snap applied), reading it back, walking the joints in the registry's key
// order, and the picking operations. The robot model implements it (RegistryJoints); tests
// use a double in memory that applies the same rules (JointState).

#include "model/JointState.h"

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
    // As setMotor, telling the user first when the value lies beyond the joint's limits (a
    // value typed or reset in Pose Control). A name not in the registry changes nothing.
    virtual void setValue(const std::string& name, float degrees) = 0;
    // 0.0 and false for a name not in the registry.
    virtual float getMotor(const std::string& name) const = 0;
    virtual bool isTwoState(const std::string& name) const = 0;
    // Every joint's value := its buffer entry of that frame.
    virtual void loadFrame(int frame) = 0;
    // The joints in the registry's key order with their current values.
    virtual std::vector<JointValue> jointValues() const = 0;
    // The rules a value set on the joint goes through; no limits for a name not in the
    // registry.
    virtual JointLimits limitsOf(const std::string& name) const = 0;
    // The joint's buffer entry of that frame; 0.0 for a name or frame that is not there.
    virtual float frameValueOf(const std::string& name, int frame) const = 0;

    // Picking: moves the joint of that pick number by dx + dy unless that leaves its limits,
    // and marks the pose edited; numbers of 0 and below do nothing.
    virtual void dragMotor(int pickNumber, float dx, float dy) = 0;
    // The dragged joint, when two-state, comes to rest in its nearer state.
    virtual void releaseMotor(int pickNumber) = 0;
    // Draws the joint highlighted at the next redraw.
    virtual void highlight(const std::string& name) = 0;
};
