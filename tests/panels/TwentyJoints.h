#pragma once
// The robot's twenty joints in the registry, without the rest of the model: limits of +-180
// degrees, the ears two-state between their rest values.

#include "model/KoruJoints.h"
#include "model/RegistryJoints.h"
#include "model/Timelines.h"
#include "model/rkCoordinate.h"

#include <memory>
#include <vector>

class TwentyJoints {
public:
    TwentyJoints() {
        rkCoordinate::clearRegistries();
        CurrentFrame = 0;
        for (const KoruJoint& facts : KoruJoints) {
            auto joint = std::make_unique<rkCoordinate>(std::string(facts.caption));
            joint->setUSBName(std::string(facts.usbName));
            joint->setLimit(-180, 180);
            if (facts.twoState)
                joint->setTwoState(EarStateA, EarStateB);
            joints.push_back(std::move(joint));
        }
    }
    ~TwentyJoints() {
        joints.clear();
        rkCoordinate::clearRegistries();
    }

    static std::string name(int row) {
        return std::string(KoruJoints[static_cast<std::size_t>(row)].usbName);
    }
    static float value(int row) { return rkCoordinate::getMotor(name(row)); }
    static void set(int row, float v) { rkCoordinate::setMotor(name(row), v); }

    std::vector<std::unique_ptr<rkCoordinate>> joints;
    RegistryJoints registry;
};
