#pragma once
// The robot's twenty joints in the registry, without the rest of the model: limits of +-180
// degrees, the ears two-state between 0 and 20.

#include "model/Timelines.h"
#include "model/rkCoordinate.h"
#include "panels/PoseEditing.h"

#include <memory>
#include <vector>

class TwentyJoints {
public:
    TwentyJoints() {
        rkCoordinate::clearRegistries();
        CurrentFrame = 0;
        for (const JointCaption& entry : JointCaptions) {
            auto joint = std::make_unique<rkCoordinate>(entry.caption);
            joint->setUSBName(entry.usbName);
            joint->setLimit(-180, 180);
            std::string name = entry.usbName;
            if (name.find("Joint4") != std::string::npos)
                joint->setTwoState(0, 20);
            joints.push_back(std::move(joint));
        }
    }
    ~TwentyJoints() {
        joints.clear();
        rkCoordinate::clearRegistries();
    }

    static float value(int row) { return rkCoordinate::getMotor(JointCaptions[row].usbName); }
    static void set(int row, float v) { rkCoordinate::setMotor(JointCaptions[row].usbName, v); }

    std::vector<std::unique_ptr<rkCoordinate>> joints;
};
