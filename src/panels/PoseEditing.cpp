/*
 * Edits joints through JointAccess by USB name and finds each joint's row in the KoruJoints table.
 * Leg operations reach a leg's J1, J2 and J3 as three rows in a row, starting from the leg's first
 * row. The file also writes joint values as text and reads them back.
 */
#include "panels/PoseEditing.h"

#include "model/JointAccess.h"
#include "model/KoruJoints.h"
#include "platform/TextFormat.h"

#include <cmath>
#include <limits>

namespace {

// The table's position of J1 of each leg; J2 and J3 follow.
int firstRowOf(Leg leg) {
    switch (leg) {
    case Leg::LeftFront:
        return KoruLeftFrontLeg;
    case Leg::LeftRear:
        return KoruLeftRearLeg;
    case Leg::RightFront:
        return KoruRightFrontLeg;
    case Leg::RightRear:
        return KoruRightRearLeg;
    }
    // Reached only by a value outside the four enumerators, which falls back to the left front
    // leg.
    return KoruLeftFrontLeg;
}

std::string nameAt(int row) {
    return std::string(KoruJoints[static_cast<std::size_t>(row)].usbName);
}

} // namespace

// Returns nullopt when the name is not in the table.
std::optional<std::string> captionOfJoint(const std::string& usbName) {
    if (const std::optional<int> row = koruJointPosition(usbName))
        return std::string(KoruJoints[static_cast<std::size_t>(*row)].caption);
    return std::nullopt;
}

void resetJoints(JointAccess& joints) {
    for (const JointValue& joint : joints.jointValues()) {
        const std::optional<int> row = koruJointPosition(joint.name);
        // A joint the table does not list is set to 0.
        joints.setValue(joint.name,
                        row ? KoruJoints[static_cast<std::size_t>(*row)].startValue : 0.0f);
    }
}

void copyLeg(JointAccess& joints, Leg from, Leg to) {
    const int source = firstRowOf(from), target = firstRowOf(to);
    for (int j = 0; j < 3; ++j)
        joints.setMotor(nameAt(target + j), joints.getMotor(nameAt(source + j)));
}

// b's three angles are saved before copyLeg overwrites them; they are then written to a. In the
// other order both legs would end with a's angles.
void swapLegs(JointAccess& joints, Leg a, Leg b) {
    const int rowA = firstRowOf(a), rowB = firstRowOf(b);
    float saved[3];
    for (int j = 0; j < 3; ++j)
        saved[j] = joints.getMotor(nameAt(rowB + j));
    copyLeg(joints, a, b);
    for (int j = 0; j < 3; ++j)
        joints.setMotor(nameAt(rowA + j), saved[j]);
}

std::string jointValueText(float value, bool showFloat) {
    if (showFloat)
        return formatReal(value, 6);
    // Truncation goes toward zero, so -2.7 shows as "-2" and 2.7 as "2".
    return formatInt(static_cast<long long>(std::trunc(static_cast<double>(value))));
}

// A number beyond the int range is clamped: "99999999999" gives the largest int.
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
