#include "panels/rkMotionDialog.h"

#include "model/Timelines.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"

rkMotionDialog::rkMotionDialog(CTarvikView* view, SettingsStore& settings, Prompter& prompter)
    : QDialog(nullptr), view_(view), settings_(settings), prompter_(prompter) {
    setWindowTitle("Motion Control");
    setModal(false);
}

rkMotionDialog::~rkMotionDialog() = default;

void rkMotionDialog::OnDeleteAll() {
    posePaths_.clear();
    RebuildFrames();
}

void rkMotionDialog::AppendPose(const std::string& path) {
    if (static_cast<int>(posePaths_.size()) >= MaxKeyframes) {
        prompter_.message("Sorry, You can't add more poses.", MessageIcon::Warning);
        return;
    }
    posePaths_.push_back(useMotionRoot_ ? motionRoot_ + path : path);
    if (intervals_.size() < posePaths_.size())
        intervals_.resize(posePaths_.size(), 0);
}

void rkMotionDialog::SetLastInterval(int interval) {
    if (!posePaths_.empty())
        intervals_[posePaths_.size() - 1] = interval;
}

void rkMotionDialog::RebuildFrames() {}

int rkMotionDialog::GetKeyframeCount() const {
    return static_cast<int>(posePaths_.size());
}

std::string rkMotionDialog::GetPosePath(int keyframe) const {
    if (keyframe < 0 || keyframe >= GetKeyframeCount())
        return {};
    return posePaths_[keyframe];
}

int rkMotionDialog::GetInterval(int keyframe) const {
    if (keyframe < 0 || keyframe >= static_cast<int>(intervals_.size()))
        return 0;
    return intervals_[keyframe];
}

std::string rkMotionDialog::GetMotionRoot() const {
    return motionRoot_;
}
bool rkMotionDialog::IsUseMotionRootChecked() const {
    return useMotionRoot_;
}
int rkMotionDialog::GetFrameDuration() const {
    return FrameMilliseconds;
}
bool rkMotionDialog::IsLoopChecked() const {
    return loop_;
}
int rkMotionDialog::GetLastFrameIndex() const {
    return lastFrameIndex_;
}

void rkMotionDialog::ShowKeyframeOfFrame(int) {}
void rkMotionDialog::SetFrameCount(int lastFrameIndex) {
    lastFrameIndex_ = lastFrameIndex;
}
void rkMotionDialog::SetFrameCountQuiet(int lastFrameIndex) {
    lastFrameIndex_ = lastFrameIndex;
}
void rkMotionDialog::ShowFrame(int) {}
void rkMotionDialog::OnLinear() {
    RebuildFrames();
}

void rkMotionDialog::OnPlay() {}
void rkMotionDialog::OnPause() {}
void rkMotionDialog::OnStop() {}
void rkMotionDialog::OnRewind() {}
void rkMotionDialog::OnFastForward() {}
void rkMotionDialog::OnFrameBack() {}
void rkMotionDialog::OnFrameForward() {}
void rkMotionDialog::OnPlayFinished() {}
void rkMotionDialog::ResetPlayButtons() {}
void rkMotionDialog::SetPlayingButtons() {}
void rkMotionDialog::DisablePlayButtons() {}

void rkMotionDialog::PlaceBesideView() {}
void rkMotionDialog::AskSaveEditedPose() {}
void rkMotionDialog::UpdateCounters() {}
void rkMotionDialog::UpdateRootLabel() {}

void rkMotionDialog::OnAddPose() {}
void rkMotionDialog::OnInsertPose() {}
void rkMotionDialog::OnDeletePose() {}
void rkMotionDialog::OnCopy() {}
void rkMotionDialog::OnPaste() {}
