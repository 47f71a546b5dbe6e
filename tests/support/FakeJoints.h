/*
 * FakeJoints fills a map from each joint's USB name to its JointState, and every call looks a
 * joint up by that name. An unknown name is recorded by setMotor, answered with 0 or empty limits
 * by the getters, and ignored elsewhere. Writes go to CurrentFrame unless a frame is given. Pick
 * numbers walk the map in its sorted key order, so they follow the names, not the table order.
 */
#pragma once
// The twenty joints of the Koru in memory, for tests of the motion formats and the frame
// build. Each joint applies the model's own rules (JointState); the ears are two-state between
// their rest values and limited to them. Pick numbers count from 1 in the registry's key order.

#include "model/JointAccess.h"
#include "model/JointState.h"
#include "model/KoruJoints.h"
#include "model/Timelines.h"

#include <map>
#include <string>
#include <vector>

class FakeJoints : public JointAccess {
public:
    using Joint = JointState;

    static inline const std::string Ear{KoruJoints[KoruLeftEar].usbName};
    static inline const std::string HeadTilt{KoruJoints[0].usbName};

    FakeJoints() {
        for (const KoruJoint& facts : KoruJoints) {
            Joint& joint = joints[std::string(facts.usbName)];
            // A two-state joint gets its pair of states and is also limited with lower EarStateA
            // and upper EarStateB.
            if (facts.twoState) {
                joint.limits.twoState = true;
                joint.limits.stateA = EarStateA;
                joint.limits.stateB = EarStateB;
                limit(std::string(facts.usbName), EarStateA, EarStateB);
            }
        }
    }

    void setMotor(const std::string& name, float degrees) override {
        // Unlike setValue, which ignores an unknown name without a trace, setMotor notes it in
        // unknown.
        if (!joints.count(name)) {
            unknown.push_back(name);
            return;
        }
        joints.at(name).set(degrees, CurrentFrame);
    }
    void setMotorAt(const std::string& name, float degrees, int frame) override {
        // A write for an unknown name or for a frame outside the range is dropped without a trace.
        if (joints.count(name) && isFrameInRange(frame))
            joints.at(name).set(degrees, frame);
    }
    void setValue(const std::string& name, float degrees) override {
        if (!joints.count(name))
            return;
        // A value beyond the limits is noted in overLimit and still set as given.
        if (joints.at(name).limits.beyond(degrees))
            overLimit.push_back(name);
        joints.at(name).set(degrees, CurrentFrame);
    }
    float getMotor(const std::string& name) const override {
        auto found = joints.find(name);
        // An unknown joint reads as 0 here, whereas at() throws std::out_of_range for it.
        return found == joints.end() ? 0.0f : found->second.value;
    }
    bool isTwoState(const std::string& name) const override {
        auto found = joints.find(name);
        return found != joints.end() && found->second.limits.twoState;
    }
    // Each joint's value is replaced by what it holds for the frame.
    void loadFrame(int frame) override {
        for (auto& [name, joint] : joints)
            joint.load(frame);
    }
    std::vector<JointValue> jointValues() const override {
        std::vector<JointValue> values;
        for (const auto& [name, joint] : joints)
            values.push_back({name, joint.value});
        return values;
    }
    JointLimits limitsOf(const std::string& name) const override {
        auto found = joints.find(name);
        return found == joints.end() ? JointLimits{} : found->second.limits;
    }
    float frameValueOf(const std::string& name, int frame) const override {
        auto found = joints.find(name);
        return found == joints.end() ? 0.0f : found->second.at(frame);
    }
    void dragMotor(int pickNumber, float dx, float dy) override {
        // An out-of-range pick number reaches dragPicked as a null joint.
        dragPicked(pickNumber, picked(pickNumber), dx, dy, CurrentFrame);
    }
    void releaseMotor(int pickNumber) override { releasePicked(pickNumber, picked(pickNumber)); }
    void highlight(const std::string& name) override { highlighted.push_back(name); }

    float at(const std::string& name, int frame) const { return joints.at(name).at(frame); }
    // Uses joints.at, so an unknown name throws instead of adding a joint; the limits only take
    // effect once limited is set.
    void limit(const std::string& name, float lower, float upper) {
        JointLimits& limits = joints.at(name).limits;
        limits.limited = true;
        limits.lower = lower;
        limits.upper = upper;
    }

    std::map<std::string, Joint> joints;
    std::vector<std::string> unknown;
    std::vector<std::string> overLimit;
    std::vector<std::string> highlighted;

private:
    // Pick number 1 is the first name in sorted order, and the map's size is the last valid
    // number. With 20 joints, 20 picks the last name, while 0 or 21 gives null.
    Joint* picked(int pickNumber) {
        if (pickNumber <= 0 || pickNumber > static_cast<int>(joints.size()))
            return nullptr;
        auto entry = joints.begin();
        std::advance(entry, pickNumber - 1);
        return &entry->second;
    }
};
