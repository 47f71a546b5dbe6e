#pragma once
// The Pose Control panel's work on the joints: the joint captions, Reset, the leg copies
// between the left and right sides, and how a joint's value is written in the list.

#include <optional>
#include <string>

class JointAccess;

// The caption of one of the twenty joints (the robot facts' table).
std::optional<std::string> captionOfJoint(const std::string& usbName);

// Every joint to its start value, as the model starts: the mouth -3, the tail tilt 5, the
// others 0; in the registry's key order, telling the user of a value beyond a limit.
void resetJoints(JointAccess& joints);

enum class Leg { LeftFront, RightFront, LeftRear, RightRear };
// J1, J2 and J3 of `to` take the angles of `from`, unchanged (no sign change).
void copyLeg(JointAccess& joints, Leg from, Leg to);
void swapLegs(JointAccess& joints, Leg a, Leg b);

// The Value column: six decimals, or the angle truncated toward zero.
std::string jointValueText(float value, bool showFloat);
// A typed joint value: the leading whole number of the text ("12.7" gives 12), 0 when none.
int leadingInt(const std::string& text);
