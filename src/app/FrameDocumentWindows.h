#pragma once
// The document's reach into the windows: the Motion Control panel's keyframe list, the
// robot's posture through the view, the main window's title and the view's redraw.

#include "motion/DocumentWindows.h"

class CMainFrame;

class FrameDocumentWindows : public DocumentWindows {
public:
    explicit FrameDocumentWindows(CMainFrame& frame) : frame_(frame) {}

    int keyframeCount() const override;
    std::string posePath(int keyframe) const override;
    int interval(int keyframe) const override;
    std::string motionRoot() const override;
    bool useMotionRoot() const override;
    void deleteAll() override;
    void appendPose(const std::string& path) override;
    void setLastInterval(int interval) override;
    void rebuildFrames() override;
    void showFrame(int frame) override;

    BodyPosture bodyPosture() const override;
    void setBody(const BodyPosture& body, int count) override;

    void setWindowTitle(const std::string& title) override;
    void renderScene() override;
    int lastFrameIndex() const override;
    std::string unbuiltFramesMessage() const override;
    void setFrame(int frame) override;
    void keepShownPose(const std::function<void()>& walk) override;
    void documentStateChanged() override;

private:
    CMainFrame& frame_;
};
