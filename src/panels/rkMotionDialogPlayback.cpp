// The Motion Control panel's frame display, slider, stepping, timer and play buttons.
#include "panels/rkMotionDialog.h"

#include "motion/EditedFlags.h"
#include "panels/FrameBuilder.h"
#include "panels/PictureButton.h"
#include "panels/rkKeyframeBar.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimerEvent>
#include <algorithm>

namespace {

const char* const RootSection = "4000MOTION_ROOT";
const char* const LoopKey = "LOOP";
const char* const UseRootKey = "UseMOTION_ROOT";
const char* const FolderKey = "Folder";
constexpr std::size_t MotionRootLimit = 259;
constexpr int StepMilliseconds = 100;

// The first placement of a run differs from every later one.
bool placedBefore = false;

} // namespace

// ---------------------------------------------------------------------------------------------
// Frames

void rkMotionDialog::RebuildFrames() {
    const int count = list_.count();
    bar_->SetSegmentCount(count);
    for (int i = 0; i < count; ++i)
        bar_->SetSegmentLength(i, list_.interval(i));
    FrameBuilder builder(list_, joints_, *poses_, prompter_);
    if (view_)
        builder.setFrameHook([this](int frame) { viewSetFrame(frame); });
    FrameBuildResult result = builder.rebuildFrames();
    if (!result.completed)
        return;
    SetFrameCount(result.lastFrameIndex);
    viewSetFrame(0);
    UpdateCounters();
    ResetPlayButtons();
    deleteAllButton_->setEnabled(true);
    if (count >= 2) {
        changeSpeedButton_->setEnabled(true);
        makeKeyframeButton_->setEnabled(true);
    }
    methodLabel_->setText("Linear  ");
}

void rkMotionDialog::OnLinear() {
    RebuildFrames();
}

void rkMotionDialog::ShowFrame(int frame) {
    frame = std::clamp(frame, 0, LastFrameLimit);
    viewSetFrame(frame);
    joints_.loadFrame(frame);
    viewSetBody(BodyTimeline[static_cast<std::size_t>(frame)]);
    viewRenderScene();
    emit frameShown(frame);
}

void rkMotionDialog::SetFrameCount(int lastFrameIndex) {
    SetFrameCountQuiet(lastFrameIndex);
    viewSetFrameCount(list_.lastFrameIndex());
}

void rkMotionDialog::SetFrameCountQuiet(int lastFrameIndex) {
    list_.setLastFrameIndex(std::clamp(lastFrameIndex, 0, LastFrameLimit));
    const int last = list_.lastFrameIndex();
    ShowFrame(0);
    {
        QSignalBlocker quiet(slider_);
        slider_->setRange(0, last);
        slider_->setValue(0);
    }
    bar_->SetRange(0, last);
    bar_->SetPos(0);
}

void rkMotionDialog::ShowKeyframeOfFrame(int frame) {
    {
        QSignalBlocker quiet(slider_);
        slider_->setValue(frame);
    }
    bar_->SetPos(frame);
    const int row = list_.keyframeOfFrame(frame);
    selectKeyframeRow(row);
    if (row < list_.count() - 1)
        setIntervalEditText(list_.intervalEditText(row));
    else
        intervalEdit_->clear();
    UpdateCounters();
}

void rkMotionDialog::showFrameAndKeyframe(int frame) {
    ShowFrame(frame);
    ShowKeyframeOfFrame(frame);
}

void rkMotionDialog::UpdateCounters() {
    const int position = slider_->value();
    frameCounter_->setText(QString::number(position));
    msecCounter_->setText(QString::number(position * frameDuration_));
}

void rkMotionDialog::UpdateRootLabel() {
    rootLabel_->setText(QString(64, ' '));
    rootLabel_->setText(toQString(motionRoot_));
    UpdateCounters();
}

// ---------------------------------------------------------------------------------------------
// Slider and stepping

void rkMotionDialog::OnHScroll() {
    if (busy_)
        return;
    AskSaveEditedPose();
    const int position = slider_->value();
    ShowFrame(position);
    bar_->SetPos(position);
    selectKeyframeRow(list_.keyframeOfFrame(position));
    if (!listFocused_) {
        table_->setFocus();
        listFocused_ = true;
    }
    insertButton_->setEnabled(!list_.empty());
    UpdateCounters();
}

void rkMotionDialog::OnFrameBack() {
    AskSaveEditedPose();
    const int position = slider_->value();
    if (position >= 1)
        showFrameAndKeyframe(position - 1);
}

void rkMotionDialog::OnFrameForward() {
    AskSaveEditedPose();
    const int position = slider_->value();
    if (position < list_.lastFrameIndex())
        showFrameAndKeyframe(position + 1);
}

// ---------------------------------------------------------------------------------------------
// Fast forward and rewind

void rkMotionDialog::OnFastForward() {
    startStepping(*fastForwardButton_, "FFU", "FFD", "FFG", fastForwardRunning_);
}

void rkMotionDialog::OnRewind() {
    startStepping(*rewindButton_, "RWU", "RWD", "RWG", rewindRunning_);
}

void rkMotionDialog::startStepping(PictureButton& button, const char* up, const char* down,
                                   const char* disabled, bool& running) {
    AskSaveEditedPose();
    if (playFinished_) {
        OnStop();
        playFinished_ = false;
    }
    pauseButton_->SetPictures("PAUSEU", "PAUSED", "PAUSEX");
    button.SetPictures(up, down, disabled);
    if (running)
        return;
    // One timer serves both directions; starting it again replaces it.
    if (timerId_)
        killTimer(timerId_);
    timerId_ = startTimer(StepMilliseconds);
    if (!timerId_) {
        prompter_.message("Can't get timer", MessageIcon::Warning);
        return;
    }
    running = true;
    SetPlayingButtons();
}

bool rkMotionDialog::stopTimer() {
    if (!timerId_)
        return false;
    killTimer(timerId_);
    timerId_ = 0;
    return true;
}

void rkMotionDialog::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId_) {
        QDialog::timerEvent(event);
        return;
    }
    const int position = slider_->value();
    const int last = list_.lastFrameIndex();
    bool stopping = false;
    if (position <= last) {
        if (fastForwardRunning_) {
            const int next = position + 1;
            if (next < last) {
                showFrameAndKeyframe(next);
            } else if (IsLoopChecked()) {
                showFrameAndKeyframe(0);
            } else {
                showFrameAndKeyframe(last);
                stopping = true;
            }
        } else if (rewindRunning_) {
            const int next = position - 1;
            if (next > 0) {
                showFrameAndKeyframe(next);
            } else if (IsLoopChecked()) {
                showFrameAndKeyframe(last);
            } else {
                showFrameAndKeyframe(0);
                stopping = true;
            }
        } else {
            prompter_.message("Invalid timer function", MessageIcon::Warning);
            showFrameAndKeyframe(position);
        }
    }
    if (stopping) {
        if (stopTimer()) {
            fastForwardRunning_ = rewindRunning_ = false;
            ResetPlayButtons();
        } else {
            prompter_.message("Kill Timer Error", MessageIcon::Warning);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Play, stop, pause

void rkMotionDialog::OnPlay() {
    AskSaveEditedPose();
    if (playFinished_) {
        OnStop();
        playFinished_ = false;
    }
    playButton_->SetPictures("PLAYU", "PLAYD", "PLAYG");
    pauseButton_->SetPictures("PAUSEU", "PAUSED", "PAUSEX");
    SetPlayingButtons();
    table_->setFocus();
    listFocused_ = true;
    const int frame = CurrentFrame;
    contents_ = viewContentsPanel();
    if (contents_) {
        contentsLoadLedPreview();
        contentsPlayPreviewSound(frame);
    }
    viewPlayFrom(frame);
}

void rkMotionDialog::OnStop() {
    playFinished_ = false;
    if (!fastForwardRunning_ && !rewindRunning_) {
        if (contents_)
            contentsStopPreviewSound();
        viewStopMotion();
    } else {
        fastForwardRunning_ = rewindRunning_ = false;
        if (!stopTimer())
            prompter_.message("Kill Timer Error", MessageIcon::Warning);
    }
    ShowFrame(0);
    ResetPlayButtons();
    update();
}

void rkMotionDialog::OnPause() {
    if (!fastForwardRunning_ && !rewindRunning_) {
        if (contents_)
            contentsStopPreviewSound();
        viewPauseMotion();
    } else {
        fastForwardRunning_ = rewindRunning_ = false;
        if (!stopTimer()) {
            prompter_.message("Kill Timer Error", MessageIcon::Warning);
            return;
        }
    }
    ResetPlayButtons();
    pauseButton_->SetPictures("PAUSEU", "PAUSED", "PAUSEO");
    update();
}

void rkMotionDialog::OnPlayFinished() {
    ResetPlayButtons();
    playFinished_ = true;
}

void rkMotionDialog::ResetPlayButtons() {
    playButton_->SetPictures("PLAYU", "PLAYD", "PLAYX");
    pauseButton_->SetPictures("PAUSEU", "PAUSED", "PAUSEX");
    rewindButton_->SetPictures("RWU", "RWD", "RWX");
    fastForwardButton_->SetPictures("FFU", "FFD", "FFX");
    playButton_->setEnabled(true);
    pauseButton_->setEnabled(false);
    stopButton_->setEnabled(true);
    rewindButton_->setEnabled(true);
    fastForwardButton_->setEnabled(true);
    backButton_->setEnabled(true);
    forwardButton_->setEnabled(true);
    viewSetPlayButtons(0);
}

void rkMotionDialog::SetPlayingButtons() {
    playButton_->setEnabled(false);
    pauseButton_->setEnabled(true);
    stopButton_->setEnabled(true);
    rewindButton_->setEnabled(false);
    fastForwardButton_->setEnabled(false);
    backButton_->setEnabled(false);
    forwardButton_->setEnabled(false);
    viewSetPlayButtons(1);
}

void rkMotionDialog::DisablePlayButtons() {
    playButton_->SetPictures("PLAYU", "PLAYD", "PLAYX");
    pauseButton_->SetPictures("PAUSEU", "PAUSED", "PAUSEX");
    rewindButton_->SetPictures("RWU", "RWD", "RWX");
    fastForwardButton_->SetPictures("FFU", "FFD", "FFX");
    for (PictureButton* each : {playButton_, pauseButton_, stopButton_, rewindButton_,
                                fastForwardButton_, backButton_, forwardButton_})
        each->setEnabled(false);
    viewSetPlayButtons(2);
}

// ---------------------------------------------------------------------------------------------
// The edited-pose question, settings, save, close, placement

void rkMotionDialog::AskSaveEditedPose() {
    busy_ = true;
    if (PoseEdited) {
        PoseEdited = 0;
        if (prompter_.ask("Pose seems edited. Save Pse?", MessageIcon::Warning))
            viewSavePse();
    }
    busy_ = false;
}

void rkMotionDialog::OnSetMotionRoot() {
    std::optional<std::string> folder = prompter_.chooseFolder("Motion Root", motionRoot_);
    if (folder) {
        motionRoot_ = *folder;
        if (motionRoot_.size() > MotionRootLimit)
            motionRoot_.resize(MotionRootLimit);
    }
    UpdateRootLabel();
    settings_.setString(RootSection, FolderKey, motionRoot_);
}

void rkMotionDialog::OnUseMotionRoot() {
    useMotionRoot_ = useRootBox_->isChecked() ? 1 : 0;
    settings_.setInt(RootSection, UseRootKey, useMotionRoot_);
}

void rkMotionDialog::OnLoop() {
    loop_ = loopBox_->isChecked() ? 1 : 0;
    settings_.setInt(RootSection, LoopKey, loop_);
}

void rkMotionDialog::OnSave() {
    viewSaveKfm();
}

void rkMotionDialog::OnCloseButton() {
    viewClosed();
    hide();
}

void rkMotionDialog::PlaceBesideView() {
    QRect rect = viewScreenRect();
    if (rect.isNull())
        return;
    const int right = rect.x() + rect.width();
    if (!placedBefore)
        move(right + 433, rect.y() - 45);
    else
        move(right + 3, rect.y() - 70);
    placedBefore = true;
    raise();
}
