// Frames and playback: making a frame current, the motion's length, the body setters, and
// the playback loop's hold on the panels, the main window and the lower tool bar.
#include "view/CTarvikView.h"

#include "app/CMainFrame.h"
#include "app/LowerToolBar.h"
#include "model/Timelines.h"
#include "motion/CTarvikDoc.h"
#include "panels/rkMotionDialog.h"
#include "panels/rkPoseDialog.h"
#include "view/ContentsPanelLink.h"
#include "view/DisplayValues.h"
#include "view/PanelHosting.h"

#include <QCoreApplication>
#include <QEventLoop>

void CTarvikView::SetFrame(int frame) {
    const std::optional<FrameTables::Frame> current = frames_.makeCurrent(frame);
    if (!current)
        return;
    const BodyFrame& body = current->body;
    setRobotBody(realBody(body));
    if (rkMotionDialog* motion = motionDialog()) {
        motion->ShowKeyframeOfFrame(frame);
        if (document_) {
            const std::string name = motion->poseFileNameAt(frame);
            document_->SetPseFileName(name.empty() ? DefaultPseFileName : name);
        }
    }
    if (rkPoseDialog* pose = poseDialog())
        pose->FollowFrame(body);
    if (CameraMotionLoaded) {
        camera_.take(current->camera);
        showStatus(NavigationController::cameraStatusText(camera_));
    }
    // Never drawn here: the next paint shows the frame unless a RenderScene draws it first, so
    // a command that steps through frames shows the one it leaves. A picture drawn before is
    // no longer the current frame's.
    sceneFresh_ = false;
    update();
}

void CTarvikView::keepShownPose(const std::function<void()>& walk) {
    const int frame = CurrentFrame;
    const BodyPosture body = body_;
    const std::string name = document_ ? document_->PseFileName : std::string();
    walk();
    // The frame's joint buffers hold the joints as shown, edits included; the body edited in
    // Pose Control lives only in the robot's posture.
    SetFrame(frame);
    SetBody(body);
    if (document_)
        document_->SetPseFileName(name);
    RenderScene();
}

void CTarvikView::SetFrameCount(int lastFrameIndex) {
    playback_.SetFrameCount(lastFrameIndex);
    if (rkMotionDialog* motion = motionDialog())
        motion->SetFrameCountQuiet(lastFrameIndex);
}

void CTarvikView::setRobotBody(const BodyPosture& body) {
    body_ = body;
    applyBodyToRobot();
}

void CTarvikView::SetBody(const BodyPosture& body, int count) {
    body.forEach(
        [this](BodyValue which, double value) { setBodyValue(which, static_cast<float>(value)); },
        count);
}

// Each setter keeps the value and shows it, truncated, in the Pose Control panel.
void CTarvikView::setBodyValue(BodyValue which, float value) {
    body_[which] = value;
    applyBodyToRobot();
    if (rkPoseDialog* pose = poseDialog())
        pose->SetBodyValue(which, static_cast<int>(value));
}

void CTarvikView::SetBodyRoll(float value) {
    setBodyValue(BodyRoll, value);
}

void CTarvikView::SetBodyPitch(float value) {
    setBodyValue(BodyPitch, value);
}

void CTarvikView::SetBodyYaw(float value) {
    setBodyValue(BodyYaw, value);
}

void CTarvikView::SetBodyHeight(float value) {
    setBodyValue(BodyHeight, value);
}

void CTarvikView::SetBodyX(float value) {
    setBodyValue(BodyX, value);
}

void CTarvikView::SetBodyZ(float value) {
    setBodyValue(BodyZ, value);
}

void CTarvikView::PlayFrom(int frame) {
    emit playingChanged(true);
    playback_.PlayFrom(frame);
    emit playingChanged(false);
}

void CTarvikView::PlayMotion() {
    emit playingChanged(true);
    playback_.PlayMotion();
    emit playingChanged(false);
}

void CTarvikView::StopMotion() {
    playback_.StopMotion();
}

void CTarvikView::PauseMotion() {
    playback_.PauseMotion();
}

void CTarvikView::StopIfPlaying() {
    if (playback_.playingState() && motionPanelExists())
        OnStop();
}

void CTarvikView::SetPlayButtonsStopped() {
    playback_.SetPlayButtonsStopped();
}

void CTarvikView::SetPlayButtonsPlaying() {
    playback_.SetPlayButtonsPlaying();
}

void CTarvikView::DisablePlayButtons() {
    playback_.DisablePlayButtons();
}

void CTarvikView::OnPlay() {
    if (rkMotionDialog* motion = motionDialog())
        motion->OnPlay();
}

void CTarvikView::OnPause() {
    if (rkMotionDialog* motion = motionDialog())
        motion->OnPause();
}

void CTarvikView::OnStop() {
    if (rkMotionDialog* motion = motionDialog())
        motion->OnStop();
}

void CTarvikView::OnRewind() {
    if (rkMotionDialog* motion = motionDialog())
        motion->OnRewind();
}

void CTarvikView::OnFastForward() {
    if (rkMotionDialog* motion = motionDialog())
        motion->OnFastForward();
}

void CTarvikView::pumpMessages(const int& playing) {
    // Qt hands the waiting events over in one call; a quit asked for meanwhile is kept for
    // the main loop, which ends when playback has returned to it.
    if (playing)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int CTarvikView::frameDuration() {
    rkMotionDialog* motion = motionDialog();
    return motion ? motion->GetFrameDuration() : FrameMilliseconds;
}

bool CTarvikView::motionPanelExists() {
    return panels_->motion.exists();
}

bool CTarvikView::motionPanelShown() {
    rkMotionDialog* motion = motionDialog();
    return motion && motion->isVisible();
}

bool CTarvikView::loopTicked() {
    rkMotionDialog* motion = motionDialog();
    return motion && motion->IsLoopChecked();
}

void CTarvikView::enableContentsPreview(bool enabled) {
    if (ContentsPanelLink* contents = contentsPanel())
        contents->EnablePreviewMwcid(enabled);
}

void CTarvikView::stopPreviewSound() {
    if (ContentsPanelLink* contents = contentsPanel())
        contents->StopPreviewSound();
}

void CTarvikView::playFinished() {
    if (rkMotionDialog* motion = motionDialog())
        motion->OnPlayFinished();
}

void CTarvikView::setPlayButton(PlayButton button, bool enabled) {
    CMainFrame* frame = mainFrame();
    if (CLowerToolBar* bar = frame ? frame->lowerToolBar() : nullptr)
        bar->setButtonEnabled(button, enabled);
}
