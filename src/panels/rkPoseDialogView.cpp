// The Pose Control panel's calls into the view that owns it.
#include "panels/rkPoseDialog.h"

#include <QPushButton>

void rkPoseDialog::renderView() {}

void rkPoseDialog::setViewBody(const std::array<int, BodyFieldCount>& values) {
    body_ = values;
}

void rkPoseDialog::RedrawView() {
    renderView();
}

void rkPoseDialog::EnablePoseCaptureButton() {
    poseCaptureButton_->setEnabled(true);
}

std::string rkPoseDialog::GetRobotAddress() const {
    return {};
}

void rkPoseDialog::OnSave() {}

void rkPoseDialog::OnCloseButton() {
    hide();
}

void rkPoseDialog::PlaceBesideView() {}
