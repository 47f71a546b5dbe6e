/*
 * Answers the document's DocumentWindows calls from the main window. Keyframe queries and edits go
 * to the view's Motion Control dialog; posture, frame and redraw go to the view itself; the title
 * and the state-change notice go to the frame. The dialog is looked up on every call, and when the
 * view has none, queries give zero, an empty string or false while edits do nothing.
 */
#include "app/FrameDocumentWindows.h"

#include "app/CMainFrame.h"
#include "panels/rkMotionDialog.h"
#include "platform/QtText.h"
#include "view/CTarvikView.h"

namespace {

// Looked up afresh on every call rather than kept, so the dialog's absence is caught each time.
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
    // False both when there is no dialog and when its box is unchecked.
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

void FrameDocumentWindows::showFrame(int frame) {
    if (rkMotionDialog* motion = motionOf(frame_))
        motion->GoToFrame(frame);
}

BodyPosture FrameDocumentWindows::bodyPosture() const {
    return frame_.view()->bodyPosture();
}

void FrameDocumentWindows::setBody(const BodyPosture& body, int count) {
    frame_.view()->SetBody(body, count);
}

void FrameDocumentWindows::setWindowTitle(const std::string& title) {
    frame_.setWindowTitle(toQString(title));
}

void FrameDocumentWindows::renderScene() {
    frame_.view()->RenderScene();
}

int FrameDocumentWindows::lastFrameIndex() const {
    return frame_.view()->lastFrameIndex();
}

std::string FrameDocumentWindows::unbuiltFramesMessage() const {
    rkMotionDialog* motion = motionOf(frame_);
    // The message comes from the dialog's keyframe list; it is empty when there is no dialog.
    return motion ? motion->keyframes().unbuiltFramesMessage() : std::string();
}

void FrameDocumentWindows::setFrame(int frame) {
    frame_.view()->SetFrame(frame);
}

void FrameDocumentWindows::keepShownPose(const std::function<void()>& walk) {
    frame_.view()->keepShownPose(walk);
}

void FrameDocumentWindows::documentStateChanged() {
    // The document's state changes are passed on to the frame's command refresh.
    frame_.refreshCommands();
}
