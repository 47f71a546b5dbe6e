#pragma once
// The first part of a frame build: walking the keyframe list pair by pair and reading each
// pair's two pose files. The walk makes the pair's first frame current, reads the earlier pose
// (its header message shown, its entries applied at that frame) and the later pose, and hands
// both to the build. The linear build and the spline build walk the same way.

#include "motion/PoseFile.h"

#include <functional>
#include <map>
#include <string>

class JointAccess;
class KeyframeList;
class PoseSource;
class Prompter;

// One pair of neighbouring keyframes.
struct KeyframePair {
    int index = 0;      // the earlier keyframe
    int firstFrame = 0; // its frame, f
    int steps = 1;      // n = its interval + 1: frame steps to the later keyframe
    bool last = false;  // the motion's last pair
    PoseFile earlier;
    PoseFile later;
};

struct PairWalkResult {
    // False when a pose file could not be opened: the pairs before it were handed over.
    bool completed = false;
    // The frame of the last keyframe walked; when a pose file could not be opened, the frame
    // of the keyframe where the walk stopped: the frames up to it were handed over.
    int lastFrameIndex = 0;
    // The list reaches past the tables: the walk stopped at the last keyframe that fits.
    bool cutAtFrameLimit = false;
    // When not completed: the pose file that could not be opened.
    std::string unopenedPose;
};

// How a build reads the poses of a pair.
struct PairReading {
    PoseReadOptions options = FrameBuildPoseReading;
    // The header message of the earlier pose; the later pose is read without one.
    PoseHeaderMessages earlierMessages = PoseHeaderMessages::BuildEarlier;
    bool applyEarlier = true; // the earlier pose's entries go to the joints at f
};

class KeyframePoseWalk {
public:
    // Makes a frame current: CurrentFrame := frame and every joint loaded from that frame.
    using SetFrame = std::function<void(int frame)>;
    using Visit = std::function<void(const KeyframePair& pair)>;

    KeyframePoseWalk(const KeyframeList& list, JointAccess& joints, PoseSource& poses,
                     Prompter& prompter, PairReading reading = {});

    void setFrameHook(SetFrame setFrame) { setFrame_ = std::move(setFrame); }
    // Keeps every pose it reads, as read, for the walks that follow: for a command that walks
    // the same list several times in a row.
    void keepPoses() { keep_ = true; }

    // Fewer than two keyframes visit nothing and end at frame 0. A pose file that cannot be
    // opened shows "Can't find file: %s" and ends the walk at once.
    PairWalkResult walk(const Visit& visit);

private:
    void makeCurrent(int frame);

    struct KeptPose {
        bool opened = false;
        PoseFile pose;
        std::string unread; // the message of a pose not opened
    };

    const KeyframeList& list_;
    JointAccess& joints_;
    PoseSource& poses_;
    Prompter& prompter_;
    PairReading reading_;
    SetFrame setFrame_;
    bool keep_ = false;
    std::map<std::string, KeptPose> kept_;
};
