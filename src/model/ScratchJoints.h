#pragma once
// The joints as a pose read for writing or checking takes them: a copy in memory of the robot's
// joints that sets every value by the same rules (limits, the ears' two-state snap) and leaves
// the robot's joints, their frame buffers and the current frame as they are. The motion writers
// and Symmetric Convert apply poses here, so that none of them changes the built frames or what
// the view shows. A name the robot does not know is handed to the robot's joints, which only
// give their message for it.

#include "model/JointAccess.h"
#include "model/JointState.h"

#include <map>

class ScratchJoints : public JointAccess {
public:
    // Starts from the joints' current values.
    explicit ScratchJoints(JointAccess& joints);

    void setMotor(const std::string& name, float degrees) override;
    // There is no frame buffer here: the frame makes no difference.
    void setMotorAt(const std::string& name, float degrees, int frame) override;
    void setValue(const std::string& name, float degrees) override;
    float getMotor(const std::string& name) const override;
    bool isTwoState(const std::string& name) const override;
    // Every value := the robot's buffer entry of that frame.
    void loadFrame(int frame) override;
    std::vector<JointValue> jointValues() const override;
    JointLimits limitsOf(const std::string& name) const override;
    float frameValueOf(const std::string& name, int frame) const override;
    void dragMotor(int, float, float) override {}
    void releaseMotor(int) override {}
    void highlight(const std::string&) override {}

private:
    struct Joint {
        JointLimits limits;
        float value = 0;
    };

    JointAccess& joints_;
    std::map<std::string, Joint> held_;
};
