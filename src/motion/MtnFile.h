#pragma once
// The binary motion file (".mtn", magic "VMTN") that the robot plays: little-endian, four
// sections after the magic, one record per keyframe with the frames since the previous
// keyframe, three body angles and the exported joints, all angles in microradians.

#include "model/KoruJoints.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class MtnPart { All, Head, Legs, Tail, Mouth, Ears };

struct MtnLayout {
    MtnPart part;
    const char* prefix;    // of the default file name and the motion name
    const char* robotName; // section 1
    std::uint16_t kind;    // offset 18: 2 for all joints, 1 for a body part
    int firstJoint;        // registry position of the first exported joint
    int jointCount;
};

const MtnLayout& mtnLayout(MtnPart part);
inline constexpr std::array<MtnPart, 6> MtnParts = {MtnPart::All,  MtnPart::Head,  MtnPart::Legs,
                                                    MtnPart::Tail, MtnPart::Mouth, MtnPart::Ears};

inline constexpr int MtnJointCount = KoruJointCount;

// The locator of the joint at a registry position, as the robot names it: "PRM:" and the
// joint's USB name.
std::string mtnJointLocator(int position);

// One keyframe: frames since the previous keyframe (0 for the first), roll, pitch, yaw, then
// the twenty joints in registry order.
struct MtnRecord {
    std::uint32_t frames = 0;
    std::int32_t roll = 0, pitch = 0, yaw = 0;
    std::array<std::int32_t, MtnJointCount> joints{};
    bool operator==(const MtnRecord&) const = default;
};

// The whole file for one writer. The motion name is the writer's prefix and the keyframe
// file's name cut before its first '.'.
std::string mtnBytes(MtnPart part, std::string_view kfmFileName,
                     const std::vector<MtnRecord>& records);
