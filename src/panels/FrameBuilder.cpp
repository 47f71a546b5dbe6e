#include "panels/FrameBuilder.h"

#include "model/JointAccess.h"
#include "motion/MotionNumbers.h"
#include "motion/PoseFile.h"
#include "motion/PoseSource.h"
#include "panels/KeyframeList.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <optional>

namespace {

// How many body values a pose brought: 6, 4, or 0 (none, or not all that its header promised).
int bodyValuesOf(const PoseFile& pose) {
    const int expected = pose.expectedBodyCount(FrameBuildPoseReading);
    return expected > 0 && pose.bodyCount == expected ? expected : 0;
}

BodyFrame truncated(const std::array<double, 6>& values) {
    return {truncateToInt32(values[BodyRoll]), truncateToInt32(values[BodyPitch]),
            truncateToInt32(values[BodyYaw]),  truncateToInt32(values[BodyHeight]),
            truncateToInt32(values[BodyX]),    truncateToInt32(values[BodyZ])};
}

// The inner pose files are read twice in a row, as the later pose of one pair and the earlier
// pose of the next; the bytes are fetched once and parsed each time.
class PairReader {
public:
    explicit PairReader(PoseSource& source) : source_(source) {}
    const std::optional<std::string>& read(const std::string& path) {
        if (!held_ || path != heldPath_) {
            heldPath_ = path;
            bytes_ = source_.read(path);
            held_ = true;
        }
        return bytes_;
    }

private:
    PoseSource& source_;
    bool held_ = false;
    std::string heldPath_;
    std::optional<std::string> bytes_;
};

} // namespace

FrameBuilder::FrameBuilder(KeyframeList& list, JointAccess& joints, PoseSource& poses,
                           Prompter& prompter, std::array<BodyFrame, MaxFrames>& body)
    : list_(list), joints_(joints), poses_(poses), prompter_(prompter), body_(body) {}

void FrameBuilder::makeCurrent(int frame) {
    if (setFrame_) {
        setFrame_(frame);
        return;
    }
    CurrentFrame = frame;
    joints_.loadFrame(frame);
}

FrameBuildResult FrameBuilder::rebuildFrames() {
    FrameBuildResult result;
    PairReader reader(poses_);
    int f = 0;
    std::array<double, 6> carried{};
    const int count = list_.count();

    for (int i = 0; i + 1 < count; ++i) {
        // A loaded list may hold intervals the user's commands would refuse; no pair is built
        // past the tables, and an interval below zero counts as none.
        const int n = std::max(0, list_.interval(i)) + 1;
        if (static_cast<long long>(f) + n > LastFrameLimit) {
            result.cutAtFrameLimit = true;
            break;
        }
        const bool lastPair = i + 2 == count;
        makeCurrent(f);

        const std::string& pathA = list_.path(i);
        const std::optional<std::string>& bytesA = reader.read(pathA);
        if (!bytesA) {
            prompter_.message("Can't find file: " + pathA, MessageIcon::Warning);
            return result;
        }
        const PoseFile a = readPose(*bytesA, FrameBuildPoseReading);
        if (const std::string text = poseHeaderMessage(a.header, PoseHeaderMessages::BuildEarlier);
            !text.empty())
            prompter_.message(text, MessageIcon::Warning);
        applyPoseEntries(a, joints_);

        const std::string& pathB = list_.path(i + 1);
        const std::optional<std::string>& bytesB = reader.read(pathB);
        if (!bytesB) {
            prompter_.message("Can't find file: " + pathB, MessageIcon::Warning);
            return result;
        }
        const PoseFile b = readPose(*bytesB, FrameBuildPoseReading);

        // Body.
        const int aValues = bodyValuesOf(a);
        const int bValues = bodyValuesOf(b);
        if (aValues > 0 && bValues > 0) {
            std::array<double, 6> running = carried;
            for (int j = 0; j < aValues; ++j)
                running[static_cast<std::size_t>(j)] = a.body[static_cast<std::size_t>(j)];
            std::array<float, 6> step{};
            for (int j = 0; j < bValues; ++j) {
                const auto at = static_cast<std::size_t>(j);
                step[at] = (static_cast<float>(b.body[at]) - static_cast<float>(running[at])) /
                           static_cast<float>(n);
            }
            for (int t = 0; t <= n; ++t) {
                if (lastPair && t == n)
                    for (int j = 0; j < bValues; ++j)
                        running[static_cast<std::size_t>(j)] = b.body[static_cast<std::size_t>(j)];
                BodyFrame& entry = body_[static_cast<std::size_t>(f + t)];
                const BodyFrame value = truncated(running);
                entry.roll = value.roll;
                entry.pitch = value.pitch;
                entry.yaw = value.yaw;
                entry.height = value.height;
                if (bValues == 6) {
                    entry.x = value.x;
                    entry.z = value.z;
                }
                for (std::size_t j = 0; j < running.size(); ++j)
                    running[j] += step[j];
            }
            carried = running;
        } else {
            const BodyFrame value = truncated(carried);
            for (int t = 0; t <= n; ++t)
                body_[static_cast<std::size_t>(f + t)] = value;
        }

        // Joints: from the value the earlier pose left at frame f to the later pose's value.
        for (const PoseEntry& entry : b.entries) {
            const float va = joints_.getMotor(entry.name);
            const float vb = entry.degrees;
            const float d = (vb - va) / static_cast<float>(n);
            if (result.speedCheckPassed && checkSpeed_ && !checkSpeed_(d, entry.name, i))
                result.speedCheckPassed = false;
            if (joints_.isTwoState(entry.name)) {
                for (int t = 0; t < n; ++t)
                    joints_.setMotorAt(entry.name, va, f + t);
                joints_.setMotorAt(entry.name, vb, f + n);
            } else {
                float r = va;
                for (int t = 0; t <= n; ++t) {
                    joints_.setMotorAt(entry.name, r, f + t);
                    r = r + d;
                }
                if (lastPair)
                    joints_.setMotorAt(entry.name, vb, f + n);
            }
        }
        f += n;
    }

    result.completed = true;
    result.lastFrameIndex = f;
    list_.setLastFrameIndex(f);
    return result;
}
