// Fast forward and rewind on the stepping timer, and the play-button presets, without a window.
#include "panels/MotionTransport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the timer from `position` until it stops or `ticks` ran out; the frames it shows.
std::vector<int> run(MotionTransport& transport, int position, int last, bool loop, int ticks) {
    // Only frames of 0 or more are collected. A tick that gives -1 shows nothing and leaves the
    // position as it was, so the next tick starts from the same place.
    std::vector<int> shown;
    for (int i = 0; i < ticks; ++i) {
        const TimerStep step = transport.timerStep(position, last, loop);
        if (step.frame >= 0) {
            shown.push_back(step.frame);
            // The shown frame becomes the next position, as a timer moving the slider would.
            position = step.frame;
        }
        if (step.stop) {
            // The helper ends stepping itself when a tick asks to stop, then takes no further
            // tick.
            transport.stopStepping();
            break;
        }
    }
    return shown;
}

} // namespace

TEST(MotionTransport, FastForwardWithoutLoopShowsEachFrameAndStopsAtTheEnd) {
    MotionTransport transport;
    ASSERT_TRUE(transport.startStepping(true));
    // From 0 to last frame 3 without loop, the ticks show 1, 2 and 3, and the tick that shows 3
    // also asks to stop.
    EXPECT_EQ(run(transport, 0, 3, false, 10), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(transport.stepping());
}

TEST(MotionTransport, FastForwardWithLoopSkipsTheLastFrame) {
    MotionTransport transport;
    transport.startStepping(true);
    // With loop, the tick after 2 wraps to 0, so frame 3 never shows. Fast forward is still
    // running because no stop came.
    EXPECT_EQ(run(transport, 0, 3, true, 6), (std::vector<int>{1, 2, 0, 1, 2, 0}));
    EXPECT_TRUE(transport.fastForwardRunning());
}

TEST(MotionTransport, RewindWithoutLoopStopsAtZero) {
    MotionTransport transport;
    transport.startStepping(false);
    EXPECT_EQ(run(transport, 3, 3, false, 10), (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(transport.stepping());
}

TEST(MotionTransport, RewindWithLoopSkipsFrameZero) {
    MotionTransport transport;
    transport.startStepping(false);
    // The ticks go 3 to 2 to 1, then wrap back to 3, and frame 0 never shows.
    EXPECT_EQ(run(transport, 3, 3, true, 6), (std::vector<int>{2, 1, 3, 2, 1, 3}));
}

TEST(MotionTransport, FastForwardWinsWhenBothRun) {
    MotionTransport transport;
    transport.startStepping(false);
    transport.startStepping(true);
    // With both directions started, a tick from 1 moves forward to 2, not back to 0.
    EXPECT_EQ(transport.timerStep(1, 3, false).frame, 2);
}

TEST(MotionTransport, ATickWithNeitherDirectionShowsTheFrameAgainAndSaysSo) {
    MotionTransport transport;
    // Nothing was started, so the tick is flagged invalid and repeats position 2 without stopping.
    const TimerStep step = transport.timerStep(2, 3, false);
    EXPECT_TRUE(step.invalid);
    EXPECT_EQ(step.frame, 2);
    EXPECT_FALSE(step.stop);
}

TEST(MotionTransport, APositionPastTheEndShowsNothing) {
    MotionTransport transport;
    transport.startStepping(true);
    // Position 9 lies past last frame 3, so the tick gives -1 and yet does not stop.
    const TimerStep step = transport.timerStep(9, 3, false);
    EXPECT_EQ(step.frame, -1);
    EXPECT_FALSE(step.stop);
}

TEST(MotionTransport, StartingARunningDirectionAgainIsRefused) {
    MotionTransport transport;
    EXPECT_TRUE(transport.startStepping(true));
    // A second start of a running direction returns false, while the other direction can still
    // start.
    EXPECT_FALSE(transport.startStepping(true));
    EXPECT_TRUE(transport.startStepping(false));
}

TEST(PlayButtonStates, ThePresetsOfThePanel) {
    // Stopped enables all but pause, Playing only pause and stop, and Disabled nothing.
    const PlayButtonStates stopped = playButtonStates(PlayButtonsPreset::Stopped);
    EXPECT_TRUE(stopped.play && stopped.stop && stopped.rewind && stopped.fastForward &&
                stopped.back && stopped.forward);
    EXPECT_FALSE(stopped.pause);
    const PlayButtonStates playing = playButtonStates(PlayButtonsPreset::Playing);
    EXPECT_TRUE(playing.pause && playing.stop);
    EXPECT_FALSE(playing.play || playing.rewind || playing.fastForward || playing.back ||
                 playing.forward);
    const PlayButtonStates disabled = playButtonStates(PlayButtonsPreset::Disabled);
    EXPECT_FALSE(disabled.play || disabled.pause || disabled.stop || disabled.rewind ||
                 disabled.fastForward || disabled.back || disabled.forward);
}
