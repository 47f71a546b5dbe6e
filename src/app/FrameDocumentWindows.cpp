#include "app/FrameDocumentWindows.h"

#include "app/CMainFrame.h"
#include "panels/rkMotionDialog.h"
#include "platform/QtText.h"
#include "view/CTarvikView.h"

namespace {

rkMotionDialog* motionOf(const CMainFrame& frame) {
    return frame.view()->motionDialog();
}

} // namespace

int FrameDocumentWindows::keyframeCount() const {
    rkMotionDialog* motion = motionOf(frame_);
    return motion ? motion->GetKeyframeCount() : 0;
}

std::string FrameDocumentWindows::posePath(int keyframe) const {
    rkMotionDialog* motion = motionOf(frame_);
    return motion ? motion->GetPosePath(keyframe) : std::string();
}

int FrameDocumentWindows::interval(int keyframe) const {
    rkMotionDialog* motion = motionOf(frame_);
    return motion ? motion->GetInterval(keyframe) : 0;
}

std::string FrameDocumentWindows::motionRoot() const {
    rkMotionDialog* motion = motionOf(frame_);
    return motion ? motion->GetMotionRoot() : std::string();
}

bool FrameDocumentWindows::useMotionRoot() const {
    rkMotionDialog* motion = motionOf(frame_);
    return motion && motion->IsUseMotionRootChecked();
}

void FrameDocumentWindows::deleteAll() {
    if (rkMotionDialog* motion = motionOf(frame_))
        motion->OnDeleteAll();
}

void FrameDocumentWindows::appendPose(const std::string& path) {
    if (rkMotionDialog* motion = motionOf(frame_))
        motion->AppendPose(path);
}

void FrameDocumentWindows::setLastInterval(int interval) {
    if (rkMotionDialog* motion = motionOf(frame_))
        motion->SetLastInterval(interval);
}

void FrameDocumentWindows::rebuildFrames() {
    if (rkMotionDialog* motion = motionOf(frame_))
        motion->RebuildFrames();
}

std::array<double, 6> FrameDocumentWindows::bodyPosture() const {
    const BodyPosture& body = frame_.view()->bodyPosture();
    return {body.roll, body.pitch, body.yaw, body.height, body.x, body.z};
}

void FrameDocumentWindows::setBodyValue(BodyValue which, double value) {
    CTarvikView* view = frame_.view();
    const float v = static_cast<float>(value);
    switch (which) {
    case BodyRoll:
        view->SetBodyRoll(v);
        break;
    case BodyPitch:
        view->SetBodyPitch(v);
        break;
    case BodyYaw:
        view->SetBodyYaw(v);
        break;
    case BodyHeight:
        view->SetBodyHeight(v);
        break;
    case BodyX:
        view->SetBodyX(v);
        break;
    case BodyZ:
        view->SetBodyZ(v);
        break;
    }
}

void FrameDocumentWindows::setWindowTitle(const std::string& title) {
    frame_.setWindowTitle(toQString(title));
}

void FrameDocumentWindows::renderScene() {
    frame_.view()->RenderScene();
}

void FrameDocumentWindows::documentStateChanged() {
    frame_.refreshCommands();
}
