// The Motion Control panel's calls into the view that owns it and, through the view, into the
// Pose Control and Contents Control panels and the document.
#include "panels/rkMotionDialog.h"

#include "motion/PoseFile.h"

#include <QRect>

void rkMotionDialog::viewSetFrame(int) {}
void rkMotionDialog::viewSetFrameCount(int) {}
void rkMotionDialog::viewSetBody(const BodyFrame&) {}
void rkMotionDialog::viewRenderScene() {}
void rkMotionDialog::viewPlayFrom(int) {}
void rkMotionDialog::viewStopMotion() {}
void rkMotionDialog::viewPauseMotion() {}
void rkMotionDialog::viewSetPlayButtons(int) {}
void rkMotionDialog::viewClosed() {}
void rkMotionDialog::viewSaveKfm() {}
void rkMotionDialog::viewSavePse() {}
void rkMotionDialog::viewSetPoseName(const std::string&) {}
void rkMotionDialog::poseDialogSetBody(const PoseFile&) {}
ContentsPanelLink* rkMotionDialog::viewContentsPanel() const {
    return nullptr;
}
QRect rkMotionDialog::viewScreenRect() const {
    return {};
}
void rkMotionDialog::contentsLoadLedPreview() {}
void rkMotionDialog::contentsPlayPreviewSound(int) {}
void rkMotionDialog::contentsStopPreviewSound() {}
