#pragma once
// The records of a binary motion file, taken from the keyframes' pose files themselves (not from
// the built frames): each pose is read again and applied, with the joints' limits, to a copy of
// the joints, whose values then fill the record. The joints themselves, their frames and what
// the view shows stay as they were.

#include "motion/MtnFile.h"

#include <string>
#include <vector>

class JointAccess;
class PoseSource;

enum class MtnReadError {
    None,
    CannotOpenPose, // "Can't open pse file"
    PoseTooLarge,   // the file is too large to be a pose: tooLargeMessage
    NotVersion12,   // "This is not VELDKPF v1.2": the header's version digit is not '2'
    BodyNotSix,     // "It seems not VELDKPF v1.2": fewer than six integers on the body line
};

struct MtnRecordsResult {
    std::vector<MtnRecord> records; // complete only when error is None
    MtnReadError error = MtnReadError::None;
    std::string failedPath;
};

// `intervals[k]` is the in-between frame count after keyframe k. A joint that a pose does not
// list keeps the previous keyframe's value, or the joint's current value for the first.
MtnRecordsResult readMtnRecords(const std::vector<std::string>& posePaths,
                                const std::vector<int>& intervals, JointAccess& joints,
                                PoseSource& poses);

// The writers' words for a refused pose, and the message told of it, which names the pose.
const char* mtnReadMessage(MtnReadError error);
std::string mtnReadMessage(const MtnRecordsResult& result);
