#pragma once
// The linear frame build: every frame of the motion from its keyframes' pose files, each joint
// into its per-frame buffer and the body posture into BodyTimeline.
//
// Joint steps are single-precision and added frame by frame; body values run in double
// precision and are truncated toward zero; the later pair of keyframes wins at the keyframe
// they share; the ears hold their start value and jump at the end.

#include "model/Timelines.h"

#include <array>
#include <functional>
#include <string>

class JointAccess;
class KeyframeList;
class PoseSource;
class Prompter;

struct FrameBuildResult {
    // False when a pose file could not be opened: the frames of the earlier pairs are built,
    // and the finish (frame count, frame 0, buttons, method label) must not run.
    bool completed = false;
    // The frame of the last keyframe built; the motion's last frame index.
    int lastFrameIndex = 0;
    // The list reaches past the tables: the build stopped at the last keyframe that fits.
    bool cutAtFrameLimit = false;
    // Cleared by the first failed speed check of the build.
    bool speedCheckPassed = true;
};

class FrameBuilder {
public:
    // Makes a frame current: CurrentFrame := frame and every joint loaded from that frame.
    // The view's SetFrame in the program; in tests the default does just that.
    using SetFrame = std::function<void(int frame)>;
    // The speed check of a joint step between keyframe `keyframe` and the next; false stops
    // further checks in this build.
    using CheckSpeed = std::function<bool(float step, const std::string& name, int keyframe)>;

    FrameBuilder(KeyframeList& list, JointAccess& joints, PoseSource& poses, Prompter& prompter,
                 std::array<BodyFrame, MaxFrames>& body = BodyTimeline);

    void setFrameHook(SetFrame setFrame) { setFrame_ = std::move(setFrame); }
    void setSpeedCheck(CheckSpeed checkSpeed) { checkSpeed_ = std::move(checkSpeed); }

    // Builds frames 0 to the last keyframe's frame. On completion the list's last frame index
    // is set to the result's; fewer than two keyframes write nothing and give index 0.
    FrameBuildResult rebuildFrames();
    // The "Linear" button: the same build and nothing else.
    FrameBuildResult onLinear() { return rebuildFrames(); }

private:
    void makeCurrent(int frame);

    KeyframeList& list_;
    JointAccess& joints_;
    PoseSource& poses_;
    Prompter& prompter_;
    std::array<BodyFrame, MaxFrames>& body_;
    SetFrame setFrame_;
    CheckSpeed checkSpeed_;
};
