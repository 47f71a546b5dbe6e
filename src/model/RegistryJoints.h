/*
 * Declares the JointAccess implementation that reaches the live joints through rkCoordinate's
 * static registries. It holds no state of its own, so every instance sees the same joints.
 */
#pragma once
// The joint registry of the robot model, as everything outside the model reaches it.

#include "model/JointAccess.h"

class RegistryJoints : public JointAccess {
public:
    void setMotor(const std::string& name, float degrees) override;
    void setMotorAt(const std::string& name, float degrees, int frame) override;
    void setValue(const std::string& name, float degrees) override;
    float getMotor(const std::string& name) const override;
    bool isTwoState(const std::string& name) const override;
    void loadFrame(int frame) override;
    // One entry for each registered joint, in full-name order.
    std::vector<JointValue> jointValues() const override;
    JointLimits limitsOf(const std::string& name) const override;
    float frameValueOf(const std::string& name, int frame) const override;
    void dragMotor(int pickNumber, float dx, float dy) override;
    void releaseMotor(int pickNumber) override;
    void highlight(const std::string& name) override;
};
