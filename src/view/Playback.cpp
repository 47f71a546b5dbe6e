/*
 * Plays the motion in real time. PlayFrom sets a frame offset and enters PlayMotion, whose loop
 * pumps messages, turns elapsed clock ticks into a frame and draws it until playing_ drops to 0.
 * PauseMotion and StopMotion are reached from those pumped messages and only clear flags. The
 * loop's exit path then shows frame 0 after a stop, or keeps the paused frame. It calls
 * playFinished only when no pause is pending. The three button setters keep stoppedState_ and
 * playingState_ in step with which tool-bar buttons they enable.
 */
#include "view/Playback.h"

#include "model/Timelines.h"

#include <optional>

void Playback::PlayFrom(int frame) {
    resume_ = 1;
    CurrentFrame = 0;
    resumeOffset_ = frame;
    PlayMotion();
}

void Playback::PlayMotion() {
    int duration = host_.frameDuration();
    // The panel guarantees 16; a zero would divide by zero.
    if (duration < 1)
        duration = 1;
    playing_ = 1;
    stopRequested_ = 0;

    host_.enableContentsPreview(false);

    std::optional<std::int64_t> start;
    while (playing_) {
        host_.pumpMessages(playing_);
        // A pause or stop taken from the messages keeps the frame the user saw when asking.
        if (!playing_)
            break;
        const std::int64_t now = clock_->ticks();
        if (!start)
            start = now;
        // With the MIDI delay on, the clock is held back: at 16 ms per frame and a 100 ms delay,
        // the first tick gives (-100)/16 = -6, which is clamped to frame 0 below.
        const std::int64_t clock = midiMode_ ? now - midiDelay_ : now;
        // Integer division truncates toward zero, so the frame at which the held-back clock
        // reaches the start also covers the milliseconds just before it.
        int frame = static_cast<int>((clock - *start) / duration);
        CurrentFrame = frame;
        if (resume_) {
            frame += resumeOffset_;
            CurrentFrame = frame;
        }
        if (frame < 0) {
            frame = 0;
            CurrentFrame = 0;
        }
        // Past the last frame, looping restarts the clock from now and drops the offset, so frames
        // count from 0 again; otherwise playing ends on the last frame.
        if (frame > lastFrame_) {
            if (host_.motionPanelShown() && host_.loopTicked()) {
                start = now;
                CurrentFrame = 0;
            } else {
                playing_ = 0;
                CurrentFrame = lastFrame_;
                resume_ = 0;
            }
            resumeOffset_ = 0;
            frame = CurrentFrame;
        }
        host_.setFrame(frame);
        host_.renderScene();
    }

    host_.enableContentsPreview(true);
    host_.stopPreviewSound();
    SetPlayButtonsStopped();

    if (stopRequested_) {
        host_.setFrame(0);
        host_.renderScene();
        stopRequested_ = 0;
    }
    if (resume_) {
        resumeOffset_ = CurrentFrame;
        host_.setFrame(CurrentFrame);
        host_.renderScene();
        return;
    }
    host_.playFinished();
}

void Playback::StopMotion() {
    // Stopped while idle, no loop will reset the frame, so it is set here.
    if (!playing_)
        host_.setFrame(0);
    playing_ = 0;
    stopRequested_ = 1;
    resume_ = 0;
    resumeOffset_ = 0;
}

void Playback::PauseMotion() {
    playing_ = 0;
    resume_ = 1;
}

void Playback::SetPlayButtonsStopped() {
    stoppedState_ = 1;
    playingState_ = 0;
    host_.setPlayButton(PlayButton::Play, true);
    host_.setPlayButton(PlayButton::FastForward, true);
    host_.setPlayButton(PlayButton::Rewind, true);
    host_.setPlayButton(PlayButton::Stop, true);
    host_.setPlayButton(PlayButton::Pause, false);
}

void Playback::SetPlayButtonsPlaying() {
    stoppedState_ = 0;
    playingState_ = 1;
    host_.setPlayButton(PlayButton::Stop, true);
    host_.setPlayButton(PlayButton::Pause, true);
    host_.setPlayButton(PlayButton::Play, false);
    host_.setPlayButton(PlayButton::FastForward, false);
    host_.setPlayButton(PlayButton::Rewind, false);
}

void Playback::DisablePlayButtons() {
    stoppedState_ = 0;
    playingState_ = 0;
    host_.setPlayButton(PlayButton::Play, false);
    host_.setPlayButton(PlayButton::FastForward, false);
    host_.setPlayButton(PlayButton::Rewind, false);
    host_.setPlayButton(PlayButton::Stop, false);
    host_.setPlayButton(PlayButton::Pause, false);
}
