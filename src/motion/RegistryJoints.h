#pragma once
// The joint registry of the robot model as the motion formats and builds reach it.

#include "motion/JointAccess.h"

class RegistryJoints : public JointAccess {
public:
    void setMotor(const std::string& name, float degrees) override;
    void setMotorAt(const std::string& name, float degrees, int frame) override;
    float getMotor(const std::string& name) const override;
    bool isTwoState(const std::string& name) const override;
    void loadFrame(int frame) override;
    std::vector<JointValue> jointValues() const override;
};
