#pragma once
// Real-time playback: the loop that turns elapsed milliseconds into frames, the play, pause
// and stop requests that end it, and the states of the lower tool bar's play buttons.
// The windows it touches are behind PlaybackHost, the clock behind TickClock.

#include "view/TickClock.h"

#include <cstdint>

enum class PlayButton { Play, Pause, Stop, Rewind, FastForward };

class PlaybackHost {
public:
    virtual ~PlaybackHost() = default;
    // Dispatches the waiting messages; returns early once `playing` reads 0.
    virtual void pumpMessages(const int& playing) = 0;
    // The Motion Control panel's frame duration in milliseconds.
    virtual int frameDuration() = 0;
    virtual bool motionPanelExists() = 0;
    virtual bool motionPanelShown() = 0;
    virtual bool loopTicked() = 0;
    virtual void setFrame(int frame) = 0;
    virtual void renderScene() = 0;
    // The Contents Control panel's content-ID preview, when that panel exists.
    virtual void enableContentsPreview(bool enabled) = 0;
    virtual void stopPreviewSound() = 0;
    // rkMotionDialog::OnPlayFinished, when the panel exists.
    virtual void playFinished() = 0;
    virtual void setPlayButton(PlayButton button, bool enabled) = 0;
};

class Playback {
public:
    Playback(PlaybackHost& host, TickClock& clock) : host_(host), clock_(&clock) {}

    // Tests put in a clock of their own; the clock outlives the playback.
    void setClock(TickClock& clock) { clock_ = &clock; }

    void PlayFrom(int frame);
    // The loop; returns when playback ended. Entered only through PlayFrom.
    void PlayMotion();
    void StopMotion();
    void PauseMotion();

    void SetMidiDelayMode(bool on) { midiMode_ = on ? 1 : 0; }
    bool midiMode() const { return midiMode_ != 0; }
    void SetMidiDelay(int milliseconds) { midiDelay_ = milliseconds; }
    int midiDelay() const { return midiDelay_; }

    void SetFrameCount(int lastFrameIndex) { lastFrame_ = lastFrameIndex; }
    int lastFrameIndex() const { return lastFrame_; }

    void SetPlayButtonsStopped();
    void SetPlayButtonsPlaying();
    void DisablePlayButtons();

    bool isPlaying() const { return playing_ != 0; }
    bool isResuming() const { return resume_ != 0; }
    int resumeOffset() const { return resumeOffset_; }
    // Play, Fast Forward, Rewind and Stop of the lower tool bar are enabled.
    bool stoppedState() const { return stoppedState_ != 0; }
    // Pause of the lower tool bar is enabled.
    bool playingState() const { return playingState_ != 0; }

private:
    PlaybackHost& host_;
    TickClock* clock_;
    int playing_ = 0;
    int stopRequested_ = 0;
    int resume_ = 0;
    int resumeOffset_ = 0;
    int lastFrame_ = 1;
    int midiDelay_ = 0;
    int midiMode_ = 0;
    int stoppedState_ = 0;
    int playingState_ = 0;
};
