// The recording sound device writes each command in the command-string words and fails the
// steps it is told to.
#include "support/RecordingSoundDevice.h"

#include <gtest/gtest.h>

using Step = RecordingSoundDevice::Step;

// The MIDI kind opens as type sequencer under the alias music, and every later command names that
// alias.
TEST(RecordingSoundDevice, MidiCommandsInTheirWords) {
    RecordingSoundDevice device;
    EXPECT_TRUE(device.open(SoundKind::Midi, "C:\\Sound\\walk.mid"));
    EXPECT_TRUE(device.setTimeFormat(SoundKind::Midi, SoundTimeFormat::Milliseconds));
    EXPECT_TRUE(device.play(SoundKind::Midi, 160));
    EXPECT_TRUE(device.stop(SoundKind::Midi));
    EXPECT_TRUE(device.close(SoundKind::Midi));
    // Play's position appears unchanged after "from", so 160 becomes "play music from 160".
    EXPECT_EQ(device.commands,
              (std::vector<std::string>{"open \"C:\\Sound\\walk.mid\" type sequencer alias music",
                                        "set music time format milliseconds", "play music from 160",
                                        "stop music", "close music"}));
}

TEST(RecordingSoundDevice, WaveCommandsInTheirWords) {
    RecordingSoundDevice device;
    device.open(SoundKind::Wave, "/sound/bark.wav");
    device.play(SoundKind::Wave, 0);
    device.stop(SoundKind::Wave);
    device.close(SoundKind::Wave);
    // The wave kind swaps in type waveaudio and the alias wav. Results are ignored because only
    // the command text is checked.
    EXPECT_EQ(device.commands,
              (std::vector<std::string>{"open \"/sound/bark.wav\" type waveaudio alias wav",
                                        "play wav from 0", "stop wav", "close wav"}));
}

TEST(RecordingSoundDevice, QuoteInAPathStaysPartOfThePath) {
    RecordingSoundDevice device;
    // The path holds a quote followed by command words. The recorded path must still be the whole
    // string, not cut at the quote.
    const std::string path = "/sound/a\" type waveaudio alias wav.mid";
    device.open(SoundKind::Midi, path);
    ASSERT_EQ(device.paths.size(), 1u);
    EXPECT_EQ(device.paths[0], path);
}

TEST(RecordingSoundDevice, FailedStepIsRecordedAndGivesItsText) {
    RecordingSoundDevice device;
    device.fail(Step::Play, "The device is busy");
    // An empty text still makes the step fail, so failure is not signalled by a non-empty error.
    device.fail(Step::Close, "");
    EXPECT_TRUE(device.open(SoundKind::Midi, "a.mid"));
    const SoundResult played = device.play(SoundKind::Midi, 32);
    EXPECT_FALSE(played);
    EXPECT_EQ(played.error, "The device is busy");
    EXPECT_TRUE(device.stop(SoundKind::Midi));
    const SoundResult closed = device.close(SoundKind::Midi);
    EXPECT_FALSE(closed);
    EXPECT_EQ(closed.error, "");
    // Failed steps are still recorded: open, play, stop and close give four commands.
    EXPECT_EQ(device.commands.size(), 4u);
}
