#include "panels/KeyframePoseWalk.h"

#include "model/JointAccess.h"
#include "model/ModelMessages.h"
#include "model/Timelines.h"
#include "motion/PoseSource.h"
#include "panels/KeyframeList.h"
#include "platform/Prompter.h"

#include <algorithm>
#include <optional>

namespace {

// The inner pose files are read twice in a row, as the later pose of one pair and the earlier
// pose of the next; the bytes are fetched once and parsed each time.
class PairReader {
public:
    explicit PairReader(PoseSource& source) : source_(source) {}
    const PoseBytes& read(const std::string& path) {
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
    PoseBytes bytes_ = std::nullopt;
};

} // namespace

KeyframePoseWalk::KeyframePoseWalk(const KeyframeList& list, JointAccess& joints, PoseSource& poses,
                                   Prompter& prompter, PairReading reading)
    : list_(list), joints_(joints), poses_(poses), prompter_(prompter), reading_(reading) {}

void KeyframePoseWalk::makeCurrent(int frame) {
    if (setFrame_) {
        setFrame_(frame);
        return;
    }
    CurrentFrame = frame;
    joints_.loadFrame(frame);
}

PairWalkResult KeyframePoseWalk::walk(const Visit& visit) {
    // A build reads every pose: the names none of them has in the registry are told once.
    const GatheredUnknownJoints gathered;
    PairWalkResult result;
    PairReader reader(poses_);
    // False when the file cannot be opened, after saying so.
    auto read = [&](const std::string& path, PoseFile& into) {
        if (keep_) {
            if (auto found = kept_.find(path); found != kept_.end()) {
                if (found->second.opened)
                    into = found->second.pose;
                else
                    prompter_.message(found->second.unread, MessageIcon::Warning);
                return found->second.opened;
            }
        }
        const PoseBytes& bytes = reader.read(path);
        std::string unread;
        if (bytes)
            into = readPose(*bytes, reading_.options);
        else
            unread = unreadPoseMessage(path, bytes, "Can't find file: " + path);
        if (keep_)
            kept_[path] = bytes ? KeptPose{true, into, {}} : KeptPose{false, {}, unread};
        if (!bytes)
            prompter_.message(unread, MessageIcon::Warning);
        return static_cast<bool>(bytes);
    };
    int f = 0;
    const int count = list_.count();
    // One pair for the whole walk: its poses take each new pose into the room the last left.
    KeyframePair pair;

    for (int i = 0; i + 1 < count; ++i) {
        pair.index = i;
        pair.firstFrame = f;
        // A loaded list may hold intervals the user's commands would refuse; no pair is walked
        // past the tables, and an interval below zero counts as none.
        pair.steps = std::max(0, list_.interval(i)) + 1;
        if (static_cast<long long>(f) + pair.steps > LastFrameLimit) {
            result.cutAtFrameLimit = true;
            break;
        }
        pair.last = i + 2 == count;
        makeCurrent(f);
        result.lastFrameIndex = f;

        const std::string& pathA = list_.path(i);
        if (!read(pathA, pair.earlier)) {
            result.unopenedPose = pathA;
            return result;
        }
        if (const std::string text =
                poseHeaderMessage(pair.earlier.header, reading_.earlierMessages);
            !text.empty())
            prompter_.message(text, MessageIcon::Warning);
        if (reading_.applyEarlier)
            applyPoseEntries(pair.earlier, joints_);

        const std::string& pathB = list_.path(i + 1);
        if (!read(pathB, pair.later)) {
            result.unopenedPose = pathB;
            return result;
        }

        visit(pair);
        f += pair.steps;
    }

    result.completed = true;
    result.lastFrameIndex = f;
    return result;
}
