#include "panels/rkPoseDialog.h"

#include "platform/Prompter.h"
#include "platform/SettingsStore.h"

rkPoseDialog::rkPoseDialog(CTarvikView* view, SettingsStore& settings, Prompter& prompter)
    : QDialog(nullptr), view_(view), settings_(settings), prompter_(prompter) {
    setWindowTitle("Pose Control");
    setModal(false);
}

rkPoseDialog::~rkPoseDialog() = default;

void rkPoseDialog::PlaceBesideView() {}
void rkPoseDialog::RefreshValues() {}
void rkPoseDialog::SelectJointRow(const std::string&) {}

void rkPoseDialog::SetRoll(int value) {
    roll_ = value;
}
void rkPoseDialog::SetPitch(int value) {
    pitch_ = value;
}
void rkPoseDialog::SetYaw(int value) {
    yaw_ = value;
}
void rkPoseDialog::SetHeight(int value) {
    height_ = value;
}
void rkPoseDialog::SetX(int value) {
    x_ = value;
}
void rkPoseDialog::SetZ(int value) {
    z_ = value;
}

void rkPoseDialog::RedrawView() {}
void rkPoseDialog::EnablePoseCaptureButton() {}
std::string rkPoseDialog::GetRobotAddress() const {
    return {};
}
