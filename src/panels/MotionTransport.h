#pragma once
// The Motion Control panel's play state apart from its window: fast forward and rewind on the
// stepping timer, the end of a playback, and which play buttons each of the three presets
// leaves enabled. The panel keeps the timer and the pictures; the decisions are here.

enum class PlayButtonsPreset { Stopped, Playing, Disabled };

// The panel's seven play buttons; the lower tool bar takes the same preset from the view.
struct PlayButtonStates {
    bool play = false, pause = false, stop = false, rewind = false, fastForward = false;
    bool back = false, forward = false; // "-" and "+"
};
PlayButtonStates playButtonStates(PlayButtonsPreset preset);

// One tick of the stepping timer.
struct TimerStep {
    int frame = -1;       // the frame to show; -1 shows none
    bool stop = false;    // the run ends after showing it
    bool invalid = false; // neither direction runs: "Invalid timer function"
};

class MotionTransport {
public:
    bool fastForwardRunning() const { return fastForward_; }
    bool rewindRunning() const { return rewind_; }
    bool stepping() const { return fastForward_ || rewind_; }
    // Real-time playback reached the motion's end: the next Play, FF or RW first stops.
    bool playFinished() const { return playFinished_; }
    void setPlayFinished(bool finished) { playFinished_ = finished; }

    // Marks the direction running; false when it already ran, so the timer is not started
    // again.
    bool startStepping(bool forward);
    void stopStepping() { fastForward_ = rewind_ = false; }

    // From frame `position` of a motion whose last frame index is `last`. Fast forward wins
    // when both run; with the loop ticked the turning frame is skipped (…, last − 1, 0, 1, …
    // forward and …, 1, last, last − 1, … backward).
    TimerStep timerStep(int position, int last, bool loop) const;

private:
    bool fastForward_ = false;
    bool rewind_ = false;
    bool playFinished_ = false;
};
