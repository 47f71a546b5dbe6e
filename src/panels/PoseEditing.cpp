#include "panels/PoseEditing.h"

#include "model/rkCoordinate.h"
#include "platform/TextFormat.h"

#include <cmath>
#include <limits>

const std::array<JointCaption, JointCaptionCount> JointCaptions = {{
    {"/r1/c1-Joint2:11", "Head: Tilt1"},
    {"/r1/c1/c2-Joint2:12", "Head: Pan"},
    {"/r1/c1/c2/c3-Joint2:13", "Head: Tilt2"},
    {"/r1/c1/c2/c3/c4-Joint2:14", "Head: Mouth"},
    {"/r1/c1/c2/c3/e5-Joint4:15", "Head: Left Ear"},
    {"/r1/c1/c2/c3/e6-Joint4:16", "Head: Right Ear"},
    {"/r2/c1-Joint2:21", "Left Front Leg: J1"},
    {"/r2/c1/c2-Joint2:22", "Left Front Leg: J2"},
    {"/r2/c1/c2/c3-Joint2:23", "Left Front Leg: J3"},
    {"/r3/c1-Joint2:31", "Left Rear Leg: J1"},
    {"/r3/c1/c2-Joint2:32", "Left Rear Leg: J2"},
    {"/r3/c1/c2/c3-Joint2:33", "Left Rear Leg: J3"},
    {"/r4/c1-Joint2:41", "Right Front Leg: J1"},
    {"/r4/c1/c2-Joint2:42", "Right Front Leg: J2"},
    {"/r4/c1/c2/c3-Joint2:43", "Right Front Leg: J3"},
    {"/r5/c1-Joint2:51", "Right Rear Leg: J1"},
    {"/r5/c1/c2-Joint2:52", "Right Rear Leg: J2"},
    {"/r5/c1/c2/c3-Joint2:53", "Right Rear Leg: J3"},
    {"/r6/c1-Joint2:61", "Tail: Tilt"},
    {"/r6/c2-Joint2:62", "Tail: Pan"},
}};

namespace {

const char* const MouthJoint = "/r1/c1/c2/c3/c4-Joint2:14";
const char* const TailTiltJoint = "/r6/c1-Joint2:61";

// The caption rows of J1 of each leg; J2 and J3 follow.
int firstRowOf(Leg leg) {
    switch (leg) {
    case Leg::LeftFront:
        return 6;
    case Leg::LeftRear:
        return 9;
    case Leg::RightFront:
        return 12;
    case Leg::RightRear:
        return 15;
    }
    return 6;
}

} // namespace

std::optional<std::string> captionOfJoint(const std::string& usbName) {
    for (const JointCaption& entry : JointCaptions)
        if (usbName == entry.usbName)
            return std::string(entry.caption);
    return std::nullopt;
}

void resetJoints() {
    for (auto& [name, joint] : rkCoordinate::usbMap) {
        float value = 0;
        if (name == MouthJoint)
            value = -3;
        else if (name == TailTiltJoint)
            value = 5;
        joint->setValue(value);
    }
}

void copyLeg(Leg from, Leg to) {
    const int source = firstRowOf(from), target = firstRowOf(to);
    for (int j = 0; j < 3; ++j)
        rkCoordinate::setMotor(JointCaptions[target + j].usbName,
                               rkCoordinate::getMotor(JointCaptions[source + j].usbName));
}

void swapLegs(Leg a, Leg b) {
    const int rowA = firstRowOf(a), rowB = firstRowOf(b);
    float saved[3];
    for (int j = 0; j < 3; ++j)
        saved[j] = rkCoordinate::getMotor(JointCaptions[rowB + j].usbName);
    copyLeg(a, b);
    for (int j = 0; j < 3; ++j)
        rkCoordinate::setMotor(JointCaptions[rowA + j].usbName, saved[j]);
}

std::string jointValueText(float value, bool showFloat) {
    if (showFloat)
        return formatReal(value, 6);
    return formatInt(static_cast<long long>(std::trunc(static_cast<double>(value))));
}

int leadingInt(const std::string& text) {
    std::optional<long long> number = scanInt(text);
    if (!number)
        return 0;
    if (*number > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (*number < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(*number);
}
