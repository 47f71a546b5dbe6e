// The Motion Control panel's frame display, slider, stepping, timer and play buttons.
#include "panels/rkMotionDialog.h"

#include "motion/EditedFlags.h"
#include "motion/PoseSource.h"
#include "motion/SaveOffers.h"
#include "panels/FrameBuilder.h"
#include "panels/PictureButton.h"
#include "panels/rkKeyframeBar.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"
#include "platform/WindowPlacing.h"
#include "view/CTarvikView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimerEvent>
#include <algorithm>

namespace {

// The period of the fast-forward and rewind timer; each tick takes one step.
constexpr int StepMilliseconds = 100;

// The first placement of a run differs from every later one.
bool placedBefore = false;

} // namespace

// ---------------------------------------------------------------------------------------------
// Frames

bool rkMotionDialog::RebuildFrames() {
    stopPlaying();
    // Taken before the walk: each frame it makes current moves the highlight.
    const int keyframe = list_.selected();
    setBarSegments();
    FrameBuilder builder(list_, joints_, *poses_, prompter_);
    // Each frame the walk makes current reaches the view only when there is a view.
    if (view_)
        builder.setFrameHook([this](int frame) { viewSetFrame(frame); });
    const FrameBuildResult result = checks_.rebuild(builder);
    // A build that stopped at a pose file it could not open finishes with the frames it built:
    // the slider, the bar and the play buttons follow them, and the list stays editable.
    finishBuild(result.lastFrameIndex, "Linear  ", true, keyframe);
    return result.completed;
}

// One bar segment per keyframe, each as long as its interval, the last keyframe's included.
void rkMotionDialog::setBarSegments() {
    const int count = list_.count();
    bar_->SetSegmentCount(count);
    for (int i = 0; i < count; ++i)
        bar_->SetSegmentLength(i, list_.interval(i));
}

// SetFrameCount runs first: it makes frame 0 current and zeroes the slider, so the fallback in
// keepSelectedKeyframe lands on frame 0's keyframe. Change Speed and Make Keyframe are enabled
// here only from two keyframes on; with fewer, they keep their state.
void rkMotionDialog::finishBuild(int lastFrameIndex, const char* method, bool opensMakeKeyframe,
                                 int keyframe) {
    SetFrameCount(lastFrameIndex);
    viewSetFrame(0);
    keepSelectedKeyframe(keyframe);
    UpdateCounters();
    ResetPlayButtons();
    deleteAllButton_->setEnabled(true);
    if (list_.count() >= 2) {
        changeSpeedButton_->setEnabled(true);
        if (opensMakeKeyframe)
            makeKeyframeButton_->setEnabled(true);
    }
    methodLabel_->setText(method);
}

void rkMotionDialog::OnLinear() {
    if (!AskSaveEditedPose())
        return;
    RebuildFrames();
}

// Clamps only to LastFrameLimit, not to the frames built, so -5 draws frame 0. The slider and bar
// stay where they are; GoToFrame adds them.
void rkMotionDialog::ShowFrame(int frame) {
    frame = std::clamp(frame, 0, LastFrameLimit);
    viewSetFrame(frame);
    frames_.loadJoints(frame);
    viewSetBody(frames_.body(frame));
    viewRenderScene();
    emit frameShown(frame);
}

// The view is given the index the list kept after clamping, not the argument.
void rkMotionDialog::SetFrameCount(int lastFrameIndex) {
    SetFrameCountQuiet(lastFrameIndex);
    viewSetFrameCount(list_.lastFrameIndex());
}

// Values past LastFrameLimit are cut to it. Frame 0 is drawn, and the slider's range and value are
// set with its signals blocked; the view is not told the count.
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

// Moves the slider, bar, selection and counters to the frame without drawing it.
void rkMotionDialog::ShowKeyframeOfFrame(int frame) {
    {
        QSignalBlocker quiet(slider_);
        slider_->setValue(frame);
    }
    bar_->SetPos(frame);
    selectKeyframe(list_.keyframeOfFrame(frame));
    UpdateCounters();
}

// A name comes back only when the keyframe holding the frame starts exactly on it; frames inside a
// segment give an empty string.
std::string rkMotionDialog::poseFileNameAt(int frame) const {
    if (list_.empty())
        return {};
    const int keyframe = list_.keyframeOfFrame(frame);
    return list_.frameOf(keyframe) == frame ? fileNameOf(list_.path(keyframe)) : std::string();
}

void rkMotionDialog::GoToFrame(int frame) {
    ShowFrame(frame);
    ShowKeyframeOfFrame(frame);
}

// Both counters read the slider: at frame 12, with a frame duration of 30, the second counter
// shows 360.
void rkMotionDialog::UpdateCounters() {
    const int position = slider_->value();
    frameCounter_->setText(QString::number(position));
    msecCounter_->setText(QString::number(position * frameDuration_));
}

void rkMotionDialog::UpdateRootLabel() {
    rootLabel_->setText(QString(64, ' '));
    rootLabel_->setText(toQString(kept_.motionRoot()));
    UpdateCounters();
}

// ---------------------------------------------------------------------------------------------
// Slider and stepping

void rkMotionDialog::OnHScroll() {
    // busy_ is true while the edited-pose question is open, so slider changes made then are
    // ignored.
    if (busy_)
        return;
    if (!AskSaveEditedPose())
        return;
    const int position = slider_->value();
    ShowFrame(position);
    bar_->SetPos(position);
    selectKeyframe(list_.keyframeOfFrame(position));
    // The list takes focus on the first scroll after it lost focus; OnKillFocusKeyframeList clears
    // the mark.
    if (!listFocused_) {
        table_->setFocus();
        listFocused_ = true;
    }
    UpdateCounters();
}

// Both single steps do nothing at the ends: Back at frame 0, Forward at the last frame built.
void rkMotionDialog::OnFrameBack() {
    if (!AskSaveEditedPose())
        return;
    const int position = slider_->value();
    if (position >= 1)
        GoToFrame(position - 1);
}

void rkMotionDialog::OnFrameForward() {
    if (!AskSaveEditedPose())
        return;
    const int position = slider_->value();
    if (position < list_.lastFrameIndex())
        GoToFrame(position + 1);
}

// ---------------------------------------------------------------------------------------------
// Fast forward and rewind

void rkMotionDialog::OnFastForward() {
    startStepping(*fastForwardButton_, "FFU", "FFD", "FFG", true);
}

void rkMotionDialog::OnRewind() {
    startStepping(*rewindButton_, "RWU", "RWD", "RWG", false);
}

// A finished playback is stopped and its mark cleared first. The pressed button's pictures are set
// even when its direction already runs, and then nothing more happens.
void rkMotionDialog::startStepping(PictureButton& button, const char* up, const char* down,
                                   const char* disabled, bool forward) {
    if (!AskSaveEditedPose())
        return;
    if (transport_.playFinished()) {
        OnStop();
        transport_.setPlayFinished(false);
    }
    pauseButton_->SetPictures("PAUSEU", "PAUSED", "PAUSEX");
    button.SetPictures(up, down, disabled);
    if (forward ? transport_.fastForwardRunning() : transport_.rewindRunning())
        return;
    // One timer serves both directions; starting it again replaces it.
    if (timerId_)
        killTimer(timerId_);
    timerId_ = startTimer(StepMilliseconds);
    // startTimer gives 0 when it cannot start a timer, and the transport is then not switched to
    // stepping.
    if (!timerId_) {
        prompter_.message("Can't get timer", MessageIcon::Warning);
        return;
    }
    transport_.startStepping(forward);
    SetPlayingButtons();
}

// Returns false when no timer is running; callers report that as a kill error.
bool rkMotionDialog::stopTimer() {
    if (!timerId_)
        return false;
    killTimer(timerId_);
    timerId_ = 0;
    return true;
}

// Timers other than the stepping one go to the base class. The transport turns the slider's frame,
// the last frame and the loop box into a step. A negative frame shows nothing, and a stop ends
// stepping and resets the buttons only when the timer was killed.
void rkMotionDialog::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId_) {
        QDialog::timerEvent(event);
        return;
    }
    const TimerStep step =
        transport_.timerStep(slider_->value(), list_.lastFrameIndex(), IsLoopChecked());
    if (step.invalid)
        prompter_.message("Invalid timer function", MessageIcon::Warning);
    if (step.frame >= 0)
        GoToFrame(step.frame);
    if (step.stop) {
        if (stopTimer()) {
            transport_.stopStepping();
            ResetPlayButtons();
        } else {
            prompter_.message("Kill Timer Error", MessageIcon::Warning);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Play, stop, pause

void rkMotionDialog::OnPlay() {
    // Playback starts at the global CurrentFrame, not at the slider's value. The contents panel is
    // fetched anew on each play; OnStop and OnPause use it to stop the preview sound.
    if (!AskSaveEditedPose())
        return;
    if (transport_.playFinished()) {
        OnStop();
        transport_.setPlayFinished(false);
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

// Stepping is ended through the timer and playback through the view. Either way, frame 0 is drawn
// and the buttons are reset, even when the timer could not be killed.
void rkMotionDialog::OnStop() {
    transport_.setPlayFinished(false);
    if (!transport_.stepping()) {
        if (contents_)
            contentsStopPreviewSound();
        viewStopMotion();
    } else {
        transport_.stopStepping();
        if (!stopTimer())
            prompter_.message("Kill Timer Error", MessageIcon::Warning);
    }
    ShowFrame(0);
    ResetPlayButtons();
    update();
}

// Unlike OnStop, a failed timer kill returns before the buttons change. A pause leaves the pause
// button's third picture as "PAUSEO" in place of "PAUSEX".
void rkMotionDialog::OnPause() {
    if (!transport_.stepping()) {
        if (contents_)
            contentsStopPreviewSound();
        viewPauseMotion();
    } else {
        transport_.stopStepping();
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
    // A motion emptied while it played has nothing left to play.
    if (emptiedWhilePlaying_ && list_.empty())
        DisablePlayButtons();
    else
        ResetPlayButtons();
    emptiedWhilePlaying_ = false;
    // This mark makes the next Play or step call OnStop first.
    transport_.setPlayFinished(true);
}

// Either stepping or the view's playback counts as playing.
void rkMotionDialog::stopPlaying() {
    if (transport_.stepping() || (view_ && view_->isPlaying()))
        OnStop();
}

void rkMotionDialog::ResetPlayButtons() {
    setStandardPictures();
    applyPlayButtons(PlayButtonsPreset::Stopped);
}

void rkMotionDialog::SetPlayingButtons() {
    // The pictures stay: a disabled PLAY shows "PLAYG" while playing, FF or RW their "G".
    applyPlayButtons(PlayButtonsPreset::Playing);
}

void rkMotionDialog::DisablePlayButtons() {
    setStandardPictures();
    applyPlayButtons(PlayButtonsPreset::Disabled);
}

void rkMotionDialog::setStandardPictures() {
    playButton_->SetPictures("PLAYU", "PLAYD", "PLAYX");
    pauseButton_->SetPictures("PAUSEU", "PAUSED", "PAUSEX");
    rewindButton_->SetPictures("RWU", "RWD", "RWX");
    fastForwardButton_->SetPictures("FFU", "FFD", "FFX");
}

// Each of the seven buttons takes its state from the preset's table, and the view's lower tool bar
// gets the same preset.
void rkMotionDialog::applyPlayButtons(PlayButtonsPreset preset) {
    const PlayButtonStates states = playButtonStates(preset);
    playButton_->setEnabled(states.play);
    pauseButton_->setEnabled(states.pause);
    stopButton_->setEnabled(states.stop);
    rewindButton_->setEnabled(states.rewind);
    fastForwardButton_->setEnabled(states.fastForward);
    backButton_->setEnabled(states.back);
    forwardButton_->setEnabled(states.forward);
    viewSetPlayButtons(preset);
}

// ---------------------------------------------------------------------------------------------
// The edited-pose question, settings, save, close, placement

bool rkMotionDialog::AskSaveEditedPose() {
    const bool goOn = offerToSaveEditedPose();
    // Every action that asks this goes on at once to show another frame in place of the pose.
    if (goOn)
        editedPoseReplaced();
    return goOn;
}

// busy_ stays true while the offer is open, so OnHScroll and OnClickKeyframeList ignore what
// happens meanwhile. A Yes saves through the view's pose save.
bool rkMotionDialog::offerToSaveEditedPose() {
    busy_ = true;
    const bool goOn =
        offerToSaveEdited(prompter_, OfferingAction::PanelAction, {[this] { viewSavePse(); }, {}});
    busy_ = false;
    return goOn;
}

// A root the settings refuse brings the too-long message; the label is refreshed either way.
void rkMotionDialog::OnSetMotionRoot() {
    const std::optional<std::string> chosen =
        prompter_.chooseFolder("Motion Root", kept_.motionRoot());
    if (!kept_.chooseMotionRoot(chosen))
        prompter_.message(kept_.tooLongRootMessage(*chosen), MessageIcon::Warning);
    UpdateRootLabel();
}

// Both boxes store their state in the settings at once.
void rkMotionDialog::OnUseMotionRoot() {
    kept_.setUseMotionRoot(useRootBox_->isChecked());
}

void rkMotionDialog::OnLoop() {
    kept_.setLoop(loopBox_->isChecked());
}

void rkMotionDialog::OnSave() {
    viewSaveKfm();
}

// The view is told before the panel hides.
void rkMotionDialog::OnCloseButton() {
    viewClosed();
    hide();
}

void rkMotionDialog::showPanel() {
    showWhenPlaced(*this);
}

// Nothing happens without a view rectangle. The first placement of a run goes 433 pixels right of
// the view's right edge and 45 above its top; later ones go 3 right and 70 above. With the right
// edge at 800 and the top at 100, the first lands at (1233, 55) and later ones at (803, 30).
// placedBefore is shared by every panel of this class.
void rkMotionDialog::PlaceBesideView() {
    QRect rect = viewScreenRect();
    if (rect.isNull())
        return;
    const int right = rect.x() + rect.width();
    const ScreenPoint wanted = placedBefore ? ScreenPoint{right + 3, rect.y() - 70}
                                            : ScreenPoint{right + 433, rect.y() - 45};
    movePanelOnScreen(*this, wanted, view_ ? view_->window() : nullptr);
    placedBefore = true;
    raise();
}

bool rkMotionDialog::placeKeepsClear() const {
    return panelPlaceKeepsClear(*this, view_ ? view_->window() : nullptr);
}
