#pragma once
// The frame build: every frame of the motion from its keyframes' pose files, each joint into
// its per-frame buffer and the body posture into BodyTimeline. Three parts: the walk over the
// keyframe pairs that reads their poses (KeyframePoseWalk), the interpolation kernel that
// gives the frames between two keyframes (LinearKernel for the "Linear" build), and the
// writing of the tables (FrameTableWriter). The "Spline" build walks the same pairs once per
// joint position and draws each joint along a natural cubic spline through its keyframes.
//
// The later pair of keyframes wins at the keyframe they share: at its start the keyframe's
// pose is applied exactly and its first frame repeats that value.

#include "model/Timelines.h"
#include "panels/KeyframePoseWalk.h"

#include <array>
#include <functional>
#include <string>

class InterpolationKernel;
class JointAccess;
class KeyframeList;
class PoseSource;
class Prompter;

// A walk's result: when it did not complete, the frames of the earlier pairs are built, and
// the finish (frame count, frame 0, buttons, method label) must not run.
struct FrameBuildResult : PairWalkResult {
    // Cleared by the first failed speed check of the build.
    bool speedCheckPassed = true;
};

class FrameBuilder {
public:
    // Makes a frame current: CurrentFrame := frame and every joint loaded from that frame.
    // The view's SetFrame in the program; in tests the default does just that.
    using SetFrame = KeyframePoseWalk::SetFrame;
    // The speed check of a joint step between keyframe `keyframe` and the next; false stops
    // further checks in this build.
    using CheckSpeed = std::function<bool(float step, const std::string& name, int keyframe)>;
    // The spline build finished the joint at this position of the pose files (0 to 19).
    using JointDone = std::function<void(int position)>;

    FrameBuilder(KeyframeList& list, JointAccess& joints, PoseSource& poses, Prompter& prompter,
                 std::array<BodyFrame, MaxFrames>& body = BodyTimeline);

    void setFrameHook(SetFrame setFrame) { setFrame_ = std::move(setFrame); }
    void setSpeedCheck(CheckSpeed checkSpeed) { checkSpeed_ = std::move(checkSpeed); }

    // Builds frames 0 to the last keyframe's frame with the kernel. On completion the list's
    // last frame index is set to the result's; fewer than two keyframes write nothing and
    // give index 0.
    FrameBuildResult build(InterpolationKernel& kernel);
    // The linear build.
    FrameBuildResult rebuildFrames();
    // The "Linear" button: the same build and nothing else.
    FrameBuildResult onLinear() { return rebuildFrames(); }

    // The spline build. For each joint position j of the pose files the pairs are walked as
    // the linear build walks them (poses read silently, six body values whatever the version,
    // nothing applied to the joints): keyframe k's knot is its frame and the j-th entry of its
    // pose, and the joint named there gets the spline's value at frames 0 to the last
    // keyframe's frame - 1. The last keyframe's frame keeps what the linear build put there.
    // The body follows the linear rule where both poses of a pair carry a header and is left
    // alone elsewhere. A pose without a j-th entry leaves that joint out. A pose file that
    // cannot be opened ends the build at once; the joints done before keep their frames.
    FrameBuildResult buildSpline(const JointDone& jointDone = {});

private:
    KeyframeList& list_;
    JointAccess& joints_;
    PoseSource& poses_;
    Prompter& prompter_;
    std::array<BodyFrame, MaxFrames>& body_;
    SetFrame setFrame_;
    CheckSpeed checkSpeed_;
};
