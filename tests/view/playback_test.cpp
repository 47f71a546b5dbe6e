// The playback loop driven by a hand-set clock: one millisecond passes per pass of the loop.
#include "model/Timelines.h"
#include "view/Playback.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Time stands still unless FakeHost moves it: `now` starts at 5000 and ticks() reports it
// unchanged.
class ManualClock : public TickClock {
public:
    std::int64_t now = 5000;
    std::int64_t ticks() override { return now; }
};

// Plays the window's part for Playback and logs what it is told. Each pumpMessages call is one
// pass of the loop: the first pass leaves the clock alone and each later one adds 1 ms, so pass k
// (counting from 1) sees k - 1 elapsed milliseconds.
class FakeHost : public PlaybackHost {
public:
    explicit FakeHost(ManualClock& clock) : clock_(clock) {}

    // Called at every pass with the milliseconds since the first pass, before the clock is read.
    std::function<void(std::int64_t)> onPass;
    bool panelExists = true;
    bool panelShown = true;
    bool loop = false;

    std::vector<std::pair<std::int64_t, int>> shown; // (elapsed, frame) of every frame set
    std::vector<std::string> calls;
    std::vector<std::pair<PlayButton, bool>> buttons;
    int renders = 0;
    int finished = 0;

    // The clock moves before onPass runs, so onPass is handed the millisecond this pass stands
    // for.
    void pumpMessages(const int&) override {
        if (passes_++ > 0)
            clock_.now += 1;
        if (onPass)
            onPass(elapsed());
    }
    // Every frame lasts 16 ms; this is the divisor behind all the frame numbers the tests expect.
    int frameDuration() override { return 16; }
    bool motionPanelExists() override { return panelExists; }
    // A panel that does not exist is never reported as shown, whatever panelShown says.
    bool motionPanelShown() override { return panelExists && panelShown; }
    bool loopTicked() override { return loop; }
    void setFrame(int frame) override { shown.emplace_back(elapsed(), frame); }
    void renderScene() override { ++renders; }
    void enableContentsPreview(bool enabled) override {
        calls.push_back(enabled ? "preview on" : "preview off");
    }
    void stopPreviewSound() override { calls.push_back("stop sound"); }
    void playFinished() override {
        ++finished;
        calls.push_back("finished");
    }
    void setPlayButton(PlayButton button, bool enabled) override {
        buttons.emplace_back(button, enabled);
    }

    // Zero until the first pass, then the milliseconds since start_.
    std::int64_t elapsed() const { return passes_ == 0 ? 0 : clock_.now - start_; }
    // Counts the next run from 0 again without moving the clock, which only ever goes forward. The
    // pause test calls this between its two runs.
    void restartPasses() {
        passes_ = 0;
        start_ = clock_.now + 0;
    }
    // The frame shown at the given elapsed milliseconds (the last one set then).
    int frameAt(std::int64_t ms) const {
        int frame = -1;
        for (const auto& [when, f] : shown)
            if (when == ms)
                frame = f;
        return frame;
    }
    // Returns -1 when nothing was set; frameAt likewise returns -1 for a millisecond with no
    // frame.
    int firstFrame() const { return shown.empty() ? -1 : shown.front().second; }

private:
    ManualClock& clock_;
    int passes_ = 0;
    // Equal to ManualClock's starting `now`, so elapsed() is 0 at the first pass even without
    // restartPasses.
    std::int64_t start_ = 5000;
};

class PlaybackTest : public ::testing::Test {
protected:
    // CurrentFrame lives outside the fixture and survives from test to test, so each test sets it
    // back to 0.
    void SetUp() override {
        CurrentFrame = 0;
        host.restartPasses();
    }
    ManualClock clock;
    FakeHost host{clock};
    // Declared after clock and host, which it is built with. Members are constructed in
    // declaration order, so moving these lines would hand it unbuilt objects.
    Playback playback{host, clock};
};

TEST_F(PlaybackTest, MidiDelayHoldsFrameZeroForTheDelay) {
    playback.SetFrameCount(200);
    playback.SetMidiDelay(500);
    playback.SetMidiDelayMode(true);
    // The pause at 700 ms is what ends this run; without it, playback would go on to frame 200.
    host.onPass = [&](std::int64_t ms) {
        if (ms == 700)
            playback.PauseMotion();
    };
    playback.PlayFrom(0);
    EXPECT_EQ(host.firstFrame(), 0);
    EXPECT_EQ(host.frameAt(499), 0);
    // (515 - 500) / 16 is still 0; the first new frame comes 16 ms after the delay.
    EXPECT_EQ(host.frameAt(515), 0);
    EXPECT_EQ(host.frameAt(516), 1);
    EXPECT_EQ(host.frameAt(532), 2);
}

// Frames follow 100 + (elapsed - 500) / 16, truncated toward zero. At 0 ms that is 100 - 31 = 69;
// at 484 ms -16 / 16 = -1 gives 99; at 485 ms -15 / 16 = 0 gives 100; at 516 ms 16 / 16 = 1 gives
// 101.
TEST_F(PlaybackTest, MidiDelayFromFrame100StartsThirtyOneFramesEarlier) {
    playback.SetFrameCount(300);
    playback.SetMidiDelay(500);
    playback.SetMidiDelayMode(true);
    host.onPass = [&](std::int64_t ms) {
        if (ms == 600)
            playback.PauseMotion();
    };
    playback.PlayFrom(100);
    // -500 / 16 truncates to -31.
    EXPECT_EQ(host.firstFrame(), 69);
    EXPECT_EQ(host.frameAt(484), 99);
    // Truncation toward zero: frame 100 also covers the 15 ms before the delay is over.
    EXPECT_EQ(host.frameAt(485), 100);
    EXPECT_EQ(host.frameAt(500), 100);
    EXPECT_EQ(host.frameAt(516), 101);
}

TEST_F(PlaybackTest, WithoutMidiModeTheDelayIsIgnored) {
    playback.SetFrameCount(300);
    playback.SetMidiDelay(500);
    // Without SetMidiDelayMode the 500 ms counts for nothing: 100 + 16 / 16 = 101 at 16 ms.
    host.onPass = [&](std::int64_t ms) {
        if (ms == 40)
            playback.PauseMotion();
    };
    playback.PlayFrom(100);
    EXPECT_EQ(host.firstFrame(), 100);
    EXPECT_EQ(host.frameAt(16), 101);
    EXPECT_EQ(host.frameAt(32), 102);
}

// There is no onPass here, so only the end of the motion stops the loop. A frame count of 10 means
// frames 0 to 10.
TEST_F(PlaybackTest, EndWithoutLoopStopsOnTheLastFrameAndReports) {
    playback.SetFrameCount(10);
    playback.PlayFrom(0);
    EXPECT_FALSE(playback.isPlaying());
    EXPECT_EQ(CurrentFrame, 10);
    EXPECT_EQ(host.shown.back().second, 10);
    // Frame 11 would be due at 176 ms; that pass shows the last frame and ends.
    EXPECT_EQ(host.shown.back().first, 176);
    EXPECT_EQ(host.finished, 1);
    EXPECT_FALSE(playback.isResuming());
    EXPECT_TRUE(playback.stoppedState());
    EXPECT_FALSE(playback.playingState());
    // The host must hear these four calls in exactly this order, each once.
    const std::vector<std::string> expected = {"preview off", "preview on", "stop sound",
                                               "finished"};
    EXPECT_EQ(host.calls, expected);
}

TEST_F(PlaybackTest, LoopBoxStartsOverAtFrameZero) {
    playback.SetFrameCount(10);
    host.loop = true;
    host.onPass = [&](std::int64_t ms) {
        if (ms == 400)
            playback.PauseMotion();
    };
    playback.PlayFrom(0);
    // With the loop box ticked, the pass at 176 ms, where frame 11 would be due, shows frame 0
    // instead, and no end is reported.
    EXPECT_EQ(host.frameAt(175), 10);
    EXPECT_EQ(host.frameAt(176), 0);
    // The clock starts again at 176 ms.
    EXPECT_EQ(host.frameAt(191), 0);
    EXPECT_EQ(host.frameAt(192), 1);
    EXPECT_EQ(host.finished, 0);
}

TEST_F(PlaybackTest, LoopBoxIsIgnoredWhileThePanelIsHidden) {
    playback.SetFrameCount(10);
    host.loop = true;
    // loopTicked is true but motionPanelShown is false, so the run ends as if it were not looped.
    host.panelShown = false;
    playback.PlayFrom(0);
    EXPECT_EQ(CurrentFrame, 10);
    EXPECT_EQ(host.finished, 1);
}

TEST_F(PlaybackTest, PauseKeepsTheFrameAndPlayContinuesFromIt) {
    playback.SetFrameCount(100);
    host.onPass = [&](std::int64_t ms) {
        if (ms == 100)
            playback.PauseMotion();
    };
    playback.PlayFrom(0);
    // The pause comes before the clock is read at 100 ms: the frame shown at 99 ms,
    // 99 / 16 = 6, is kept.
    EXPECT_EQ(CurrentFrame, 6);
    EXPECT_TRUE(playback.isResuming());
    // resumeOffset holds the kept frame, 6, for the next PlayFrom.
    EXPECT_EQ(playback.resumeOffset(), 6);
    EXPECT_EQ(host.finished, 0);
    EXPECT_EQ(host.shown.back().second, 6);
    EXPECT_EQ(host.frameAt(100), 6);

    host.shown.clear();
    // The second run counts from 0 again: it starts on frame 6 and reaches 7 at 16 ms.
    host.restartPasses();
    host.onPass = [&](std::int64_t ms) {
        if (ms == 20)
            playback.PauseMotion();
    };
    playback.PlayFrom(CurrentFrame);
    EXPECT_EQ(host.firstFrame(), 6);
    EXPECT_EQ(host.frameAt(16), 7);
}

// A stop during a run returns to frame 0. Unlike a pause, it reports the end and leaves nothing to
// resume.
TEST_F(PlaybackTest, StopDuringPlaybackEndsOnFrameZero) {
    playback.SetFrameCount(100);
    host.onPass = [&](std::int64_t ms) {
        if (ms == 100)
            playback.StopMotion();
    };
    playback.PlayFrom(0);
    EXPECT_EQ(host.shown.back().second, 0);
    EXPECT_FALSE(playback.isResuming());
    EXPECT_EQ(host.finished, 1);
}

// Even from frame 40 with nothing playing, a stop sets frame 0 exactly once and renders nothing
// itself.
TEST_F(PlaybackTest, StopWhileStoppedShowsFrameZeroWithoutDrawing) {
    CurrentFrame = 40;
    playback.StopMotion();
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown.front().second, 0);
    EXPECT_EQ(host.renders, 0);
    EXPECT_FALSE(playback.isPlaying());
}

TEST_F(PlaybackTest, MotionOfOneFrameShowsFrameZeroAndStops) {
    // A frame count of 0 is a motion of one frame: only frame 0 is ever shown, and the end is
    // still reported once.
    playback.SetFrameCount(0);
    playback.PlayFrom(0);
    EXPECT_EQ(CurrentFrame, 0);
    EXPECT_EQ(host.finished, 1);
    for (const auto& [when, frame] : host.shown)
        EXPECT_EQ(frame, 0);
}

using States = std::vector<std::pair<PlayButton, bool>>;

// Each preset sends all five buttons, and the order of the pairs is checked as well as their
// values. After DisablePlayButtons, neither stoppedState nor playingState is true.
TEST_F(PlaybackTest, PresetsSendTheButtonStatesInTheirOrder) {
    playback.SetPlayButtonsPlaying();
    EXPECT_EQ(host.buttons, (States{{PlayButton::Stop, true},
                                    {PlayButton::Pause, true},
                                    {PlayButton::Play, false},
                                    {PlayButton::FastForward, false},
                                    {PlayButton::Rewind, false}}));
    EXPECT_FALSE(playback.stoppedState());
    EXPECT_TRUE(playback.playingState());

    host.buttons.clear();
    playback.SetPlayButtonsStopped();
    EXPECT_EQ(host.buttons, (States{{PlayButton::Play, true},
                                    {PlayButton::FastForward, true},
                                    {PlayButton::Rewind, true},
                                    {PlayButton::Stop, true},
                                    {PlayButton::Pause, false}}));
    EXPECT_TRUE(playback.stoppedState());
    EXPECT_FALSE(playback.playingState());

    host.buttons.clear();
    playback.DisablePlayButtons();
    EXPECT_EQ(host.buttons, (States{{PlayButton::Play, false},
                                    {PlayButton::FastForward, false},
                                    {PlayButton::Rewind, false},
                                    {PlayButton::Stop, false},
                                    {PlayButton::Pause, false}}));
    EXPECT_FALSE(playback.stoppedState());
    EXPECT_FALSE(playback.playingState());
}

} // namespace
