// Start times become ticks through the file's tempo map; expected ticks worked out by hand.
#include "platform/MidiTime.h"

#include "content/LedMidi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// A format-1 file of two tracks: the first holds the tempo, the second the notes.
std::string twoTracks(const LedMidi& tempo, const LedMidi& notes, int division) {
    return LedMidi::header(division, 6, 1, 2) +
           LedMidi::chunk("MTrk", static_cast<std::uint32_t>(tempo.track().size())) +
           tempo.track() +
           LedMidi::chunk("MTrk", static_cast<std::uint32_t>(notes.track().size())) + notes.track();
}

} // namespace

TEST(MidiTime, DefaultTempoHoldsWithoutTempoEvents) {
    // 160 ms at 500,000 us a quarter and 480 ticks a quarter: 160,000 x 480 / 500,000 = 153.6.
    const std::string file = LedMidi().noteOn(0, 60, 100).noteOff(960, 60).end(0).file(480);
    EXPECT_EQ(midiTickAtMillisecond(file, 160), 153);
    EXPECT_EQ(midiTickAtMillisecond(file, 0), 0);
    EXPECT_EQ(midiTickAtMillisecond(file, 1000), 960);
}

TEST(MidiTime, TempoEventAtTheStartSetsTheRate) {
    // 250,000 us a quarter: 2,000 ms are 8 quarters, 3,840 ticks.
    const std::string file = LedMidi().tempo(0, 250000).noteOn(3840, 60, 100).end(0).file(480);
    EXPECT_EQ(midiTickAtMillisecond(file, 2000), 3840);
}

TEST(MidiTime, TempoChangeLaterInTheFile) {
    // 960 ticks at 500,000 take 1,000 ms; the next 500 ms at 1,000,000 are 240 ticks.
    const std::string file =
        LedMidi().noteOn(0, 60, 100).tempo(960, 1000000).noteOff(960, 60).end(0).file(480);
    EXPECT_EQ(midiTickAtMillisecond(file, 1000), 960);
    EXPECT_EQ(midiTickAtMillisecond(file, 1500), 1200);
    // Past the last event the last tempo keeps going: 3,000 ms = 1,000 + 2,000 (960 ticks).
    EXPECT_EQ(midiTickAtMillisecond(file, 3000), 1920);
}

TEST(MidiTime, TempoTrackOfAFormatOneFileCountsForAll) {
    const std::string file = twoTracks(LedMidi().tempo(0, 250000).end(0),
                                       LedMidi().noteOn(0, 60, 100).noteOff(480, 60).end(0), 96);
    // 1,000 ms at 250,000 us a quarter: 4 quarters of 96 ticks.
    EXPECT_EQ(midiTickAtMillisecond(file, 1000), 384);
}

TEST(MidiTime, RunningStatusAndSystemExclusiveAreWalkedOver) {
    const std::string file = LedMidi()
                                 .noteOn(0, 60, 100)
                                 .at(10, {62, 100}) // running status
                                 .at(0, {0xF0, 3, 1, 2, 0xF7})
                                 .at(0, {0xC0, 5})
                                 .tempo(470, 1000000)
                                 .end(0)
                                 .file(480);
    // 480 ticks at the default tempo take 500 ms, then 1,000,000 us a quarter.
    EXPECT_EQ(midiTickAtMillisecond(file, 1500), 960);
}

TEST(MidiTime, FramesASecondDivisionIgnoresTheTempo) {
    // 25 frames a second of 40 ticks: 1,000 ticks a second.
    const std::string file = LedMidi().tempo(0, 250000).end(0).file(0xE728);
    EXPECT_EQ(midiTickAtMillisecond(file, 160), 160);
}

TEST(MidiTime, NoMidiFileGivesNothing) {
    EXPECT_FALSE(midiTickAtMillisecond("RIFF....WAVE", 160));
    EXPECT_FALSE(midiTickAtMillisecond("MThd", 160));
    EXPECT_FALSE(midiTickAtMillisecond(LedMidi().end(0).file(0), 160));
}

TEST(MidiTime, TruncatedTrackKeepsTheTempoReadSoFar) {
    std::string file = LedMidi().tempo(0, 250000).noteOn(0, 60, 100).file(480);
    file.resize(file.size() - 1);
    EXPECT_EQ(midiTickAtMillisecond(file, 500), 960);
}

TEST(MidiTime, TempoEventsFarApartDoNotOverflow) {
    // 2,200 deltas of 0x0FFFFFFF ticks at 1 tick a quarter and 16,777,215 us a quarter: the
    // first segment lasts 590,558,001,000 x 16,777,215 us, more than a signed 64-bit number
    // holds, which is 9,907,918,552,747,215 ms. Then 1,000,000 us a quarter.
    LedMidi events;
    events.tempo(0, 16777215).noteOn(0, 60, 100);
    for (int i = 0; i < 2200; ++i)
        events.at(0x0FFFFFFF, {60, 0}); // running status
    const std::string file = events.tempo(0, 1000000).end(0).file(1);
    EXPECT_EQ(midiTickAtMillisecond(file, 16777215), 1000);
    EXPECT_EQ(midiTickAtMillisecond(file, 9907918552747215), 590558001000);
    EXPECT_EQ(midiTickAtMillisecond(file, 9907918552747215 + 5000), 590558001005);
}

TEST(MidiTime, LatestTimeGivesItsTickOrTheLargestTick) {
    const std::int64_t latest = std::numeric_limits<std::int64_t>::max();
    // At 500,000 us and 480 ticks a quarter a millisecond is 0.96 ticks.
    EXPECT_EQ(midiTickAtMillisecond(LedMidi().end(0).file(480), latest), 8854437155380584774);
    // 30 frames a second of 255 ticks: 7.65 ticks a millisecond, past the 64-bit range.
    EXPECT_EQ(midiTickAtMillisecond(LedMidi().end(0).file(0xE2FF), latest), latest);
}

TEST(MidiTime, SegmentShorterThanAMicrosecondIsNotPassedOver) {
    // 240 ticks at 1 us a quarter and 480 ticks a quarter last half a microsecond: time 0 is
    // still tick 0. After them 999,999.5 us at 500,000 us a quarter are 959.9995 ticks.
    const std::string file =
        LedMidi().tempo(0, 1).tempo(240, 500000).noteOn(0, 60, 100).end(0).file(480);
    EXPECT_EQ(midiTickAtMillisecond(file, 0), 0);
    EXPECT_EQ(midiTickAtMillisecond(file, 1), 240);
    EXPECT_EQ(midiTickAtMillisecond(file, 1000), 1199);
}
