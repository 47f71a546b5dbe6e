#pragma once
// The Pose Control panel's work on the joints: the joint captions, Reset, the leg copies
// between the left and right sides, and how a joint's value is written in the list.

#include <array>
#include <optional>
#include <string>

struct JointCaption {
    const char* usbName;
    const char* caption;
};

inline constexpr int JointCaptionCount = 20;
// In the joint registry's key order, so row i of the panel's list stands for entry i.
extern const std::array<JointCaption, JointCaptionCount> JointCaptions;

std::optional<std::string> captionOfJoint(const std::string& usbName);

// Every joint to 0, except the mouth to -3 and the tail tilt to 5, as the model starts.
void resetJoints();

enum class Leg { LeftFront, RightFront, LeftRear, RightRear };
// J1, J2 and J3 of `to` take the angles of `from`, unchanged (no sign change).
void copyLeg(Leg from, Leg to);
void swapLegs(Leg a, Leg b);

// The Value column: six decimals, or the angle truncated toward zero.
std::string jointValueText(float value, bool showFloat);
// A typed joint value: the leading whole number of the text ("12.7" gives 12), 0 when none.
int leadingInt(const std::string& text);
