#pragma once
// What the document needs of the windows: the Motion Control panel's keyframe list and
// rebuild, the robot's body posture with the Pose Control panel, the main window's title and
// the view's redraw. The windows implement it; tests use a double.

#include "motion/PoseFile.h"

#include <functional>
#include <string>

class DocumentWindows {
public:
    virtual ~DocumentWindows() = default;

    // Motion Control panel.
    virtual int keyframeCount() const = 0;
    virtual std::string posePath(int keyframe) const = 0;
    // In-between frames after the keyframe.
    virtual int interval(int keyframe) const = 0;
    virtual std::string motionRoot() const = 0;
    // The live state of the "Use Motion Root" box.
    virtual bool useMotionRoot() const = 0;
    virtual void deleteAll() = 0;                         // rkMotionDialog::OnDeleteAll
    virtual void appendPose(const std::string& path) = 0; // rkMotionDialog::AppendPose
    virtual void setLastInterval(int interval) = 0;       // rkMotionDialog::SetLastInterval
    virtual void rebuildFrames() = 0;                     // rkMotionDialog::RebuildFrames

    virtual BodyPosture bodyPosture() const = 0;
    // Sets the robot's first `count` values through the view's body setters, each shown,
    // truncated, in the Pose Control panel.
    virtual void setBody(const BodyPosture& body, int count) = 0;

    // Main window and view.
    virtual void setWindowTitle(const std::string& title) = 0;
    virtual void renderScene() = 0;
    // The view's last frame index, and CTarvikView::SetFrame, which makes a frame current
    // without drawing.
    virtual int lastFrameIndex() const = 0;
    virtual void setFrame(int frame) = 0;
    // Runs `walk`, which makes other frames current, then puts back the frame and the pose
    // shown (an edit of it and its name included) as they were.
    virtual void keepShownPose(const std::function<void()>& walk) = 0;
    // Why the frames built are not the whole motion (the last build stopped at a pose file it
    // could not open), so that no export of them may pass as done; empty when they are.
    virtual std::string unbuiltFramesMessage() const = 0;
    // Makes the frame current and draws it, the slider and the keyframe row following, as a
    // step of the Motion Control panel does.
    virtual void showFrame(int frame) = 0;
    // A keyframe motion was loaded or saved (`MotionLoaded`, `KfmFileName`): whatever follows
    // them, such as the commands' enabled states, catches up.
    virtual void documentStateChanged() = 0;
};
