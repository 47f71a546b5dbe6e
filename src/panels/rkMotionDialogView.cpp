// The Motion Control panel's calls into the view that owns it and, through the view, into the
// Pose Control and Contents Control panels. Without a view each does nothing.
#include "panels/rkMotionDialog.h"

#include "motion/CTarvikDoc.h"
#include "motion/PoseFile.h"
#include "motion/WindowTitle.h"
#include "panels/rkPoseDialog.h"
#include "platform/QtText.h"
#include "view/CTarvikView.h"
#include "view/ContentsPanelLink.h"

#include <QRect>

// Each view call checks view_ first, so a panel that has no view runs these commands and nothing
// moves on screen.
void rkMotionDialog::viewSetFrame(int frame) {
    if (view_)
        view_->SetFrame(frame);
}

void rkMotionDialog::viewSetFrameCount(int lastFrameIndex) {
    if (view_)
        view_->SetFrameCount(lastFrameIndex);
}

// The view gets realBody(body), not the frame as it was passed in.
void rkMotionDialog::viewSetBody(const BodyFrame& body) {
    if (view_)
        view_->SetBody(realBody(body));
}

void rkMotionDialog::viewRenderScene() {
    if (view_)
        view_->RenderScene();
}

void rkMotionDialog::viewPlayFrom(int frame) {
    if (view_)
        view_->PlayFrom(frame);
}

void rkMotionDialog::viewStopMotion() {
    if (view_)
        view_->StopMotion();
}

void rkMotionDialog::viewPauseMotion() {
    if (view_)
        view_->PauseMotion();
}

// Each preset picks one of three view calls; an enum value that is none of these three changes no
// buttons.
void rkMotionDialog::viewSetPlayButtons(PlayButtonsPreset preset) {
    if (!view_)
        return;
    switch (preset) {
    case PlayButtonsPreset::Stopped:
        view_->SetPlayButtonsStopped();
        break;
    case PlayButtonsPreset::Playing:
        view_->SetPlayButtonsPlaying();
        break;
    case PlayButtonsPreset::Disabled:
        view_->DisablePlayButtons();
        break;
    }
}

void rkMotionDialog::viewClosed() {
    if (view_)
        view_->OnMotionDialogClosed();
}

void rkMotionDialog::viewSaveKfm() {
    if (view_)
        view_->SaveKfm();
}

void rkMotionDialog::viewSavePse() {
    if (view_)
        view_->SavePse();
}

// Gives 0 when there is no view, and OnMakeKeyframe reads 0 as a failed save: it shows
// PoseNotSaved and makes no keyframe.
int rkMotionDialog::viewSavePseFile(const std::string& path) {
    return view_ ? view_->SavePseFile(path) : 0;
}

// When the view has a document, its pose file name is set. The view's top-level window is retitled
// either way, so the title follows the new name even without a document.
void rkMotionDialog::viewSetPoseName(const std::string& fileName) {
    if (!view_)
        return;
    if (CTarvikDoc* document = view_->document())
        document->SetPseFileName(fileName);
    view_->window()->setWindowTitle(toQString(poseWindowTitle(fileName)));
}

// The Pose Control panel gets the truncated body with the pose's bodyCount. Nothing happens if the
// view or its pose dialog is missing.
void rkMotionDialog::poseDialogSetBody(const PoseFile& pose) {
    rkPoseDialog* poseDialog = view_ ? view_->poseDialog() : nullptr;
    if (poseDialog)
        poseDialog->SetBody(truncatedBody(pose.body), pose.bodyCount);
}

ContentsPanelLink* rkMotionDialog::viewContentsPanel() const {
    return view_ ? view_->contentsPanel() : nullptr;
}

// The view's rectangle in screen coordinates: its (0,0) mapped to global, with its own size.
// Without a view it gives an empty QRect.
QRect rkMotionDialog::viewScreenRect() const {
    if (!view_)
        return {};
    return QRect(view_->mapToGlobal(QPoint(0, 0)), view_->size());
}

// The contents calls test contents_, not view_, so they work or do nothing on a pointer of their
// own.
void rkMotionDialog::contentsLoadLedPreview() {
    if (contents_)
        contents_->LoadLedPreview();
}

void rkMotionDialog::contentsPlayPreviewSound(int frame) {
    if (contents_)
        contents_->PlayPreviewSound(frame);
}

void rkMotionDialog::contentsStopPreviewSound() {
    if (contents_)
        contents_->StopPreviewSound();
}
