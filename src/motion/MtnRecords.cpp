/*
 * Builds one binary-motion record per keyframe by reading each pose again through the PoseSource.
 * It refuses a pose that cannot be read, lacks the version 1.2 header or has fewer than six body
 * numbers. Body roll, pitch and yaw, and the scratch joints' values after the pose is applied, are
 * converted to microradians. The first refusal ends the loop with its error and path, leaving only
 * the records of the keyframes before it. mtnReadMessage turns that result into the text to show.
 */
#include "motion/MtnRecords.h"

#include "model/JointAccess.h"
#include "model/ModelMessages.h"
#include "model/ScratchJoints.h"
#include "motion/MotionNumbers.h"
#include "motion/PoseFile.h"
#include "motion/PoseSource.h"
#include "platform/WholeFileReading.h"

#include <algorithm>

MtnRecordsResult readMtnRecords(const std::vector<std::string>& posePaths,
                                const std::vector<int>& intervals, JointAccess& joints,
                                PoseSource& poses) {
    MtnRecordsResult result;
    result.records.reserve(posePaths.size());
    // The scratch copy lives across the whole loop, so each pose starts from the joint values the
    // previous pose left.
    ScratchJoints applied(joints);
    // The names that no pose of the motion has in the registry are told once.
    const GatheredUnknownJoints gathered;
    for (std::size_t k = 0; k < posePaths.size(); ++k) {
        const std::string& path = posePaths[k];
        const PoseBytes bytes = poses.read(path);
        if (!bytes) {
            result.error =
                isTooLarge(bytes.why()) ? MtnReadError::PoseTooLarge : MtnReadError::CannotOpenPose;
            result.failedPath = path;
            return result;
        }
        const PoseFile pose = readPose(*bytes, ExportPoseReading);
        if (pose.header != PoseHeader::Version12) {
            result.error = MtnReadError::NotVersion12;
            result.failedPath = path;
            return result;
        }
        if (pose.bodyCount < 6) {
            result.error = MtnReadError::BodyNotSix;
            result.failedPath = path;
            return result;
        }
        MtnRecord record;
        // Frames come from the interval after the previous keyframe: intervals {5, 3} give frames
        // 0, 5 and 3. A missing interval leaves 0, and a negative one is clamped to 0.
        if (k > 0 && k - 1 < intervals.size())
            record.frames = static_cast<std::uint32_t>(std::max(0, intervals[k - 1]));
        record.roll = degreesToMicroradians(pose.body[BodyRoll]);
        record.pitch = degreesToMicroradians(pose.body[BodyPitch]);
        record.yaw = degreesToMicroradians(pose.body[BodyYaw]);
        applyPoseEntries(pose, applied);
        const std::vector<JointValue> values = applied.jointValues();
        // Stops at the shorter of the record and the value list; joints past the list stay 0.
        for (std::size_t j = 0; j < record.joints.size() && j < values.size(); ++j)
            record.joints[j] = degreesToMicroradians(values[j].degrees);
        result.records.push_back(record);
    }
    return result;
}

const char* mtnReadMessage(MtnReadError error) {
    switch (error) {
    case MtnReadError::None:
        return "";
    case MtnReadError::CannotOpenPose:
        return "Can't open pse file";
    // Empty here because the result overload below builds this message whole through
    // tooLargeMessage.
    case MtnReadError::PoseTooLarge:
        return "";
    case MtnReadError::NotVersion12:
        return "This is not VELDKPF v1.2";
    case MtnReadError::BodyNotSix:
        return "It seems not VELDKPF v1.2";
    }
    return "";
}

std::string mtnReadMessage(const MtnRecordsResult& result) {
    if (result.error == MtnReadError::PoseTooLarge)
        return tooLargeMessage(result.failedPath, FileKind::Pose);
    if (result.error == MtnReadError::None)
        return {};
    // For example, "Can't open pse file: " followed by the path.
    return mtnReadMessage(result.error) + (": " + result.failedPath);
}
