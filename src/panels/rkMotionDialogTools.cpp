// The Motion Control panel's commands beyond the linear build: the spline build, the speed
// change, the keyframe making and the checks.
#include "panels/rkMotionDialog.h"

#include "model/KoruJoints.h"
#include "motion/EditedFlags.h"
#include "motion/SaveOffers.h"
#include "panels/CProgressDialog.h"
#include "panels/FrameBuilder.h"
#include "panels/rkInputDialog.h"
#include "platform/Paths.h"

#include <QLabel>
#include <QSlider>

void rkMotionDialog::OnSpline() {
    if (!AskSaveEditedPose())
        return;
    stopPlaying();
    const int keyframe = list_.selected();
    setBarSegments();
    FrameBuilder builder(list_, joints_, *poses_, prompter_);
    if (view_)
        builder.setFrameHook([this](int frame) { viewSetFrame(frame); });
    FrameBuildResult result;
    {
        // Its Cancel does not stop the build; the window goes when the build ends either way.
        CProgressDialog progress;
        progress.Create(this);
        progress.setWindowTitle("Spline Interpolation...");
        progress.SetStatus("Progress");
        progress.SetRange(0, KoruJointCount);
        progress.SetPos(0);
        result = builder.buildSpline([&progress](int joint) { progress.SetPos(joint); });
        progress.DestroyWindow();
    }
    if (!result.completed) {
        keepSelectedKeyframe(keyframe);
        return;
    }
    finishBuild(result.lastFrameIndex, "Spline  ", false, keyframe);
}

std::optional<int> rkMotionDialog::askNumber(const std::string& label, int value) {
    if (numberAsker_)
        return numberAsker_(label, value);
    rkInputDialog dialog(prompter_, this);
    dialog.SetLabel(label);
    dialog.value = value;
    if (dialog.DoModal() != QDialog::Accepted)
        return std::nullopt;
    return dialog.value;
}

void rkMotionDialog::OnChangeSpeed() {
    if (!offerToSaveEditedPose())
        return;
    const std::optional<int> factor = askNumber("Scale Factor", 1000);
    if (!factor)
        return;
    if (const ListRefusal refusal = list_.changeSpeed(*factor); refusal != ListRefusal::None) {
        showRefusal(refusal);
        return;
    }
    editedPoseReplaced();
    rewriteRows();
    RebuildFrames();
    UpdateCounters();
    MotionEdited = 1;
}

void rkMotionDialog::OnMakeKeyframe() {
    const KeyframeSpot spot = list_.spotForNewKeyframe(slider_->value());
    if (spot.refusal != ListRefusal::None) {
        showRefusal(spot.refusal);
        return;
    }
    const std::string path = list_.newKeyframePath();
    if (path.empty()) {
        showRefusal(ListRefusal::NoPoseName);
        return;
    }
    // The joints and the body stand at the slider's frame.
    const int saved = poseSaver_ ? poseSaver_(path) : viewSavePseFile(path);
    if (saved == 0) {
        showRefusal(ListRefusal::PoseNotSaved);
        return;
    }
    list_.makeKeyframe(spot, path);
    // The pose shown is now the new keyframe's: a later Save Pse offers its name.
    viewSetPoseName(fileNameOf(path));
    insertRow(spot.keyframe + 1, spot.keyframe + 1);
    rewriteRows();
    // The new keyframe lies at the current frame: its row is the one highlighted.
    selectKeyframe(spot.keyframe + 1);
    MotionEdited = 1;
    // No build runs: the frames stay as they were, and no longer come from this list.
    methodLabel_->setText("Broken");
}

void rkMotionDialog::OnCheck() {
    // The check walks the frames and stays on the last it looked at.
    if (!AskSaveEditedPose())
        return;
    checks_.OnCheck();
}

bool rkMotionDialog::CheckEars() {
    return checks_.CheckEars();
}

int rkMotionDialog::CheckSpeed(float step, const std::string& name, int pair) {
    return checks_.CheckSpeed(step, name, pair);
}
