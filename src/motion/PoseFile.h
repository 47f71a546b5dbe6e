#pragma once
// The pose file (".pse"): a header "#VELDKPF V1.2", the six body values, a joint count and
// one entry (USB name, degrees) per joint. Every reader of pose files shares one reader; the
// readers differ only in the options below.

#include "model/BodyPosture.h"
#include "model/JointAccess.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class PoseHeader {
    None,      // the file starts with its joint count
    Version12, // the version digit is '2': six body values
    Older,     // any other 1.x: four body values (roll, pitch, yaw, height)
};

enum class PoseNumbers { Reals, Integers };

// Why reading ended before the announced entries; what was read before stays usable.
enum class PoseStop {
    Complete,
    EndedEarly,    // fewer entries than the count announced
    BadNumber,     // a body value, the count or a joint value does not parse
    NameTooLong,   // a joint name of more than 47 characters
    HeaderTooLong, // a first line longer than the reader takes
};

struct PoseReadOptions {
    std::size_t headerLimit = 0; // longest first line taken; 0 for any length
    PoseNumbers bodyNumbers = PoseNumbers::Reals;
    bool bodyByVersion = true;      // false: six body values whatever the version says
    bool firstLineIsHeader = false; // true: the first line is the header even without '#'
};

// Open Pse, Save Kfm.
inline constexpr PoseReadOptions InteractivePoseReading{0, PoseNumbers::Reals, true, false};
// Both poses of each pair of the frame builds: as Open Pse reads them, header line whole, so a
// file builds as it opens.
inline constexpr PoseReadOptions FrameBuildPoseReading = InteractivePoseReading;
// Add Pose, Insert Pose: the version is not looked at.
inline constexpr PoseReadOptions AddPosePoseReading{31, PoseNumbers::Integers, false, false};
// The binary motion writers, which refuse anything but a 1.2 header and six integers.
inline constexpr PoseReadOptions ExportPoseReading{31, PoseNumbers::Integers, false, true};

inline constexpr std::size_t MaxPoseNameLength = 47;

struct PoseEntry {
    std::string name;
    float degrees = 0; // as read, before the joint's limits
};

struct PoseFile {
    PoseHeader header = PoseHeader::None;
    // roll, pitch, yaw in degrees; height, x, z in millimetres; the first bodyCount were read.
    BodyPosture body;
    int bodyCount = 0;
    int declaredCount = 0;
    std::vector<PoseEntry> entries;
    PoseStop stop = PoseStop::Complete;

    // How many body values the header promises (6, 4, or 0 without a header).
    int expectedBodyCount(const PoseReadOptions& options) const;
    bool hasFullBody() const { return bodyCount == 6; }
};

PoseFile readPose(std::string_view text, const PoseReadOptions& options);

// The message a reader shows for the header it found; empty for none.
enum class PoseHeaderMessages {
    Interactive,  // Open Pse, Save Kfm: older versions and files without a header
    BuildEarlier, // the earlier pose of a build pair: the same text for both
    Silent,
};
std::string poseHeaderMessage(PoseHeader header, PoseHeaderMessages style);

// Applies every entry that was read through setMotor at CurrentFrame; the names the registry
// does not have are told in one message.
void applyPoseEntries(const PoseFile& pose, JointAccess& joints);

// The file as Save Pse writes it: body values truncated toward zero, joints in the order given
// (the registry's key order), values with six decimals.
std::string writePose(const BodyPosture& body, const std::vector<JointValue>& joints);

// A joint value kept in double precision, for poses made from imported tables.
struct PreciseJointValue {
    std::string name;
    double degrees = 0;
};
std::string writePrecisePose(const BodyPosture& body,
                             const std::vector<PreciseJointValue>& joints);

// Message texts of the pose commands.
inline constexpr const char* PoseNotVersion12 = "This is not VELDKPF v1.2";
inline constexpr const char* PoseNotVersion1x = "This is not VELDKPF v1.x";
