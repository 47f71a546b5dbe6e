#pragma once
// The facts of the Koru's twenty joints in one table: the name the registry and every joint
// list know a joint by, the locator the model description file gives its entry, the caption
// Pose Control shows, and the value the model starts with.
//
// The table stands in the registry's key order, which is also the model file's entry order,
// the order of the motion files' joint list and the rows of Pose Control: position p names
// the same joint everywhere.

#include <array>
#include <optional>
#include <string_view>

struct KoruJoint {
    std::string_view usbName;     // full USB name, as registered
    std::string_view fileLocator; // the model description file's locator at this position
    std::string_view caption;     // Pose Control's caption
    // A leg joint's receptor ("/r2" to "/r5"): the joint itself stores only the part of its
    // name below its module; empty for head and tail joints.
    std::string_view receptor;
    float startValue = 0;  // degrees, set by the model builder and by Pose Control's Reset
    bool twoState = false; // rests only in EarStates
};

inline constexpr int KoruJointCount = 20;

// The two rest values of the two-state joints (the ears), degrees.
inline constexpr float EarStateA = 0;
inline constexpr float EarStateB = 20;

// clang-format off
inline constexpr std::array<KoruJoint, KoruJointCount> KoruJoints = {{
    {"/r1/c1-Joint2:11",          "/r1/c1-Joint2:11",          "Head: Tilt1",         ""},
    {"/r1/c1/c2-Joint2:12",       "/r1/c1/c2-Joint2:12",       "Head: Pan",           ""},
    {"/r1/c1/c2/c3-Joint2:13",    "/r1/c1/c2/c3-Joint2:13",    "Head: Tilt2",         ""},
    {"/r1/c1/c2/c3/c4-Joint2:14", "/r1/c1/c2/c3/c4-Joint2:14", "Head: Mouth",         "", -3},
    {"/r1/c1/c2/c3/e5-Joint4:15", "/r1/c1/c2/c3/e5-Joint4:15", "Head: Left Ear",      "", 0, true},
    {"/r1/c1/c2/c3/e6-Joint4:16", "/r1/c1/c2/c3/e6-Joint4:16", "Head: Right Ear",     "", 0, true},
    {"/r2/c1-Joint2:21",          "/r2/c1-Joint2:21",          "Left Front Leg: J1",  "/r2"},
    {"/r2/c1/c2-Joint2:22",       "/r2/c1/c2-Joint2:22",       "Left Front Leg: J2",  "/r2"},
    {"/r2/c1/c2/c3-Joint2:23",    "/r2/c1/c2/c3-Joint2:23",    "Left Front Leg: J3",  "/r2"},
    {"/r3/c1-Joint2:31",          "/r3/c1-Joint2:31",          "Left Rear Leg: J1",   "/r3"},
    {"/r3/c1/c2-Joint2:32",       "/r3/c1/c2-Joint2:32",       "Left Rear Leg: J2",   "/r3"},
    {"/r3/c1/c2/c3-Joint2:33",    "/r3/c1/c2/c3-Joint2:33",    "Left Rear Leg: J3",   "/r3"},
    {"/r4/c1-Joint2:41",          "/r4/c1-Joint2:41",          "Right Front Leg: J1", "/r4"},
    {"/r4/c1/c2-Joint2:42",       "/r4/c1/c2-Joint2:42",       "Right Front Leg: J2", "/r4"},
    {"/r4/c1/c2/c3-Joint2:43",    "/r4/c1/c2/c3-Joint2:43",    "Right Front Leg: J3", "/r4"},
    {"/r5/c1-Joint2:51",          "/r5/c1-Joint2:51",          "Right Rear Leg: J1",  "/r5"},
    {"/r5/c1/c2-Joint2:52",       "/r5/c1/c2-Joint2:52",       "Right Rear Leg: J2",  "/r5"},
    {"/r5/c1/c2/c3-Joint2:53",    "/r5/c1/c2/c3-Joint2:53",    "Right Rear Leg: J3",  "/r5"},
    {"/r6/c1-Joint2:61",          "/r6/c1-Joint2:61",          "Tail: Tilt",          "", 5},
    // Model files in use name the tail pan "c1"; the joint registers, and is known
    // everywhere else, as "c2".
    {"/r6/c2-Joint2:62",          "/r6/c1-Joint2:62",          "Tail: Pan",           ""},
}};
// clang-format on

// Positions in the table of the joints that the builder treats apart.
inline constexpr int KoruMouth = 3;
inline constexpr int KoruLeftEar = 4; // the right ear follows
inline constexpr int KoruTailTilt = 18;
// J1 of each leg; J2 and J3 follow.
inline constexpr int KoruLeftFrontLeg = 6;
inline constexpr int KoruLeftRearLeg = 9;
inline constexpr int KoruRightFrontLeg = 12;
inline constexpr int KoruRightRearLeg = 15;

// A leg joint's name below its module ("/c1/c2-Joint2:22"); the whole name for the others.
constexpr std::string_view relativeNameOf(const KoruJoint& joint) {
    return joint.usbName.substr(joint.receptor.size());
}

// The table's entry for a USB name, if it is one of the twenty.
constexpr std::optional<int> koruJointPosition(std::string_view usbName) {
    for (int p = 0; p < KoruJointCount; ++p)
        if (KoruJoints[static_cast<std::size_t>(p)].usbName == usbName)
            return p;
    return std::nullopt;
}
