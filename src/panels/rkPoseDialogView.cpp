// The Pose Control panel's calls into the view that owns it. Without a view the body values
// stay with the panel and nothing is drawn.
#include "panels/rkPoseDialog.h"

#include "link/CPoseCaptureDlg.h"
#include "platform/QtText.h"
#include "platform/WindowPlacing.h"
#include "view/CTarvikView.h"

#include <QPushButton>

namespace {
// The first placement of a run differs from every later one.
bool placedBefore = false;
} // namespace

void rkPoseDialog::renderView() {
    if (view_)
        view_->RenderScene();
}

void rkPoseDialog::setViewBody(const BodyFrame& values) {
    // The view's setters hand each value back to this panel; without a view it is kept here.
    body_ = values;
    if (view_)
        view_->SetBody(realBody(values));
}

void rkPoseDialog::RedrawView() {
    // A capture wrote the joints: every row shows its value, not only the selected one's.
    RefreshValues();
    showJointValues();
    renderView();
}

void rkPoseDialog::EnablePoseCaptureButton() {
    poseCaptureButton_->setEnabled(true);
}

void rkPoseDialog::OnPoseCapture() {
    poseCapture_.reset();
    poseCaptureButton_->setEnabled(false);
    poseCapture_ = std::make_unique<CPoseCaptureDlg>(this, this, prompter_);
    // Placed before it shows, so that the window manager frames it there.
    poseCapture_->PlaceBesideOwner();
    poseCapture_->show();
}

std::string rkPoseDialog::GetRobotAddress() const {
    return view_ ? toStdString(view_->GetRobotIPAddress()) : std::string();
}

void rkPoseDialog::OnSave() {
    if (view_)
        view_->SavePse();
}

void rkPoseDialog::OnCloseButton() {
    if (view_)
        view_->OnPoseDialogClosed();
    hide();
}

void rkPoseDialog::showPanel() {
    showWhenPlaced(*this);
}

void rkPoseDialog::PlaceBesideView() {
    if (!view_)
        return;
    const QPoint topLeft = view_->mapToGlobal(QPoint(0, 0));
    const int right = topLeft.x() + view_->width();
    const ScreenPoint wanted = placedBefore ? ScreenPoint{right + 3, topLeft.y() + 293}
                                            : ScreenPoint{right + 433, topLeft.y() + 318};
    movePanelOnScreen(*this, wanted, view_->window());
    placedBefore = true;
    raise();
}

bool rkPoseDialog::placeKeepsClear() const {
    return panelPlaceKeepsClear(*this, view_ ? view_->window() : nullptr);
}
