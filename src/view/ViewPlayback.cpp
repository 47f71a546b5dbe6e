// Frames and playback: making a frame current, the motion's length, the body setters, and
// the playback loop's hold on the panels, the main window and the lower tool bar.
#include "view/CTarvikView.h"

#include "app/CMainFrame.h"
#include "app/LowerToolBar.h"
#include "model/Timelines.h"
#include "view/ContentsPanelLink.h"
#include "view/DisplayValues.h"
#include "view/PanelHosting.h"

#include <QCoreApplication>
#include <QEventLoop>

void CTarvikView::SetFrame(int frame) {
    // Every table holds MaxFrames entries; a frame outside them is never made current.
    if (!isFrameInRange(frame))
        return;
    CurrentFrame = frame;
    const BodyFrame& body = BodyTimeline[frame];
    (void)body;
    if (CameraMotionLoaded) {
        const CameraFrame& eye = CameraTimeline[frame];
        camera_.eyeX = eye.eyeX;
        camera_.eyeY = eye.eyeY;
        camera_.eyeZ = eye.eyeZ;
        camera_.rotationX = eye.rotationX;
        camera_.rotationY = eye.rotationY;
    }
}

void CTarvikView::SetFrameCount(int lastFrameIndex) {
    playback_.SetFrameCount(lastFrameIndex);
}

void CTarvikView::SetBodyRoll(float) {}
void CTarvikView::SetBodyPitch(float) {}
void CTarvikView::SetBodyYaw(float) {}
void CTarvikView::SetBodyHeight(float) {}
void CTarvikView::SetBodyX(float) {}
void CTarvikView::SetBodyZ(float) {}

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

void CTarvikView::OnPlay() {}
void CTarvikView::OnPause() {}
void CTarvikView::OnStop() {}
void CTarvikView::OnRewind() {}
void CTarvikView::OnFastForward() {}

void CTarvikView::pumpMessages(const int& playing) {
    // Qt hands the waiting events over in one call; a quit asked for meanwhile is kept for
    // the main loop, which ends when playback has returned to it.
    if (playing)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int CTarvikView::frameDuration() {
    return FrameMilliseconds;
}

bool CTarvikView::motionPanelExists() {
    return panels_->motion.exists();
}

bool CTarvikView::motionPanelShown() {
    return false;
}

bool CTarvikView::loopTicked() {
    return false;
}

void CTarvikView::setCloseEnabled(bool enabled) {
    if (CMainFrame* frame = mainFrame())
        frame->setCloseEnabled(enabled);
}

void CTarvikView::enableContentsPreview(bool enabled) {
    if (ContentsPanelLink* contents = contentsPanel())
        contents->EnablePreviewMwcid(enabled);
}

void CTarvikView::stopPreviewSound() {
    if (ContentsPanelLink* contents = contentsPanel())
        contents->StopPreviewSound();
}

void CTarvikView::playFinished() {}

void CTarvikView::setPlayButton(PlayButton button, bool enabled) {
    if (LowerToolBar)
        LowerToolBar->setButtonEnabled(button, enabled);
}
