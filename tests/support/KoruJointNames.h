#pragma once
// The robot's twenty joint names in the registry's key order, as the imports take them.

#include "model/KoruJoints.h"

#include <string>
#include <vector>

inline std::vector<std::string> koruJointNames() {
    std::vector<std::string> names;
    for (const KoruJoint& joint : KoruJoints)
        names.emplace_back(joint.usbName);
    return names;
}
