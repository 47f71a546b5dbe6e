/*
 * Maps each play-button preset to its enabled buttons, and decides on each tick which frame the
 * stepping timer shows next and when its run ends.
 */
#include "panels/MotionTransport.h"

PlayButtonStates playButtonStates(PlayButtonsPreset preset) {
    switch (preset) {
    case PlayButtonsPreset::Stopped:
        return {true, false, true, true, true, true, true};
    case PlayButtonsPreset::Playing:
        return {false, true, true, false, false, false, false};
    // Disabled leaves the switch so that every button comes back off.
    case PlayButtonsPreset::Disabled:
        break;
    }
    return {};
}

bool MotionTransport::startStepping(bool forward) {
    bool& running = forward ? fastForward_ : rewind_;
    if (running)
        return false;
    running = true;
    return true;
}

TimerStep MotionTransport::timerStep(int position, int last, bool loop) const {
    TimerStep step;
    // A slider past the motion's end (a shorter motion was built meanwhile) shows nothing.
    if (position > last)
        return step;
    if (fastForward_) {
        const int next = position + 1;
        // With last 100 and position 99, next is 100, which is not below last: with the loop
        // ticked frame 0 is shown, otherwise frame 100 is shown and the run stops.
        if (next < last)
            step.frame = next;
        else if (loop)
            step.frame = 0;
        else
            step = {last, true, false};
    } else if (rewind_) {
        const int next = position - 1;
        if (next > 0)
            step.frame = next;
        else if (loop)
            step.frame = last;
        else
            step = {0, true, false};
    } else {
        step = {position, false, true};
    }
    return step;
}
