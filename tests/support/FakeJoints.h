#pragma once
// The twenty joints of the Koru in memory, with limits and the ears' two-state snap, for
// tests of the motion formats and the frame build.

#include "model/Timelines.h"
#include "motion/JointAccess.h"
#include "support/KoruJointNames.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

class FakeJoints : public JointAccess {
public:
    struct Joint {
        float value = 0;
        bool limited = false;
        float lower = 0, upper = 0;
        bool twoState = false;
        std::vector<float> frames = std::vector<float>(MaxFrames, 0.0f);
    };

    static inline const std::string Ear = "/r1/c1/c2/c3/e5-Joint4:15";
    static inline const std::string HeadTilt = "/r1/c1-Joint2:11";

    FakeJoints() {
        for (const char* name : KoruJointNames)
            joints[name];
        for (const char* ear : {"/r1/c1/c2/c3/e5-Joint4:15", "/r1/c1/c2/c3/e6-Joint4:16"}) {
            Joint& joint = joints[ear];
            joint.twoState = true;
            joint.limited = true;
            joint.lower = 0;
            joint.upper = 20;
        }
    }

    void setMotor(const std::string& name, float degrees) override {
        if (!joints.count(name)) {
            unknown.push_back(name);
            return;
        }
        store(name, degrees, CurrentFrame);
    }
    void setMotorAt(const std::string& name, float degrees, int frame) override {
        if (joints.count(name))
            store(name, degrees, frame);
    }
    float getMotor(const std::string& name) const override {
        auto found = joints.find(name);
        return found == joints.end() ? 0.0f : found->second.value;
    }
    bool isTwoState(const std::string& name) const override {
        auto found = joints.find(name);
        return found != joints.end() && found->second.twoState;
    }
    void loadFrame(int frame) override {
        for (auto& [name, joint] : joints)
            joint.value = joint.frames.at(static_cast<std::size_t>(frame));
    }
    std::vector<JointValue> jointValues() const override {
        std::vector<JointValue> values;
        for (const auto& [name, joint] : joints)
            values.push_back({name, joint.value});
        return values;
    }

    float at(const std::string& name, int frame) const {
        return joints.at(name).frames.at(static_cast<std::size_t>(frame));
    }
    void limit(const std::string& name, float lower, float upper) {
        Joint& joint = joints.at(name);
        joint.limited = true;
        joint.lower = lower;
        joint.upper = upper;
    }

    std::map<std::string, Joint> joints;
    std::vector<std::string> unknown;

private:
    void store(const std::string& name, float value, int frame) {
        Joint& joint = joints.at(name);
        if (joint.limited) {
            if (value > joint.upper)
                value = joint.upper;
            else if (value < joint.lower)
                value = joint.lower;
        }
        if (joint.twoState) {
            const float a = joint.lower, b = joint.upper;
            const int da = std::abs(static_cast<int>(a - value));
            const int db = std::abs(static_cast<int>(value - b));
            value = da > db ? b : a;
        }
        joint.value = value;
        joint.frames.at(static_cast<std::size_t>(frame)) = value;
    }
};
