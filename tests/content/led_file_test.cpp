/*
 * Checks how LED files, format-0 MIDI bytes built with LedMidi, become a table of lamp levels with
 * one row of LedChannels per frame up to MaxFrames. readOne parses bytes directly through
 * readLedFile with a shared channel state. readSlots writes the bytes into the temp folder and
 * runs ReadLedFiles, which reports problems through the RecordingPrompter and the ContentLog. The
 * fixture's table, state, prompter and log are shared by every call within one test, so tests that
 * loop reset them between cases. The last test checks the note-to-channel and agent-to-channel
 * mapping on its own.
 */
#include "content/LedFile.h"
#include "content/LedReading.h"

#include "ContentTempFolder.h"
#include "LedMidi.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Message = RecordingPrompter::Entry;
// Builds the single entry the prompter records for an error shown with the Stop icon, so a whole
// entry list can be compared.
Message stop(const std::string& text) {
    return {Message::Message, text, MessageIcon::Stop};
}

// Tempo 500,000 at 480 ticks a quarter: a quarter note is 312.5 tenths of a frame, so 31
// frames with 2 tenths carried.
LedMidi quarterNotes(int count) {
    LedMidi midi;
    midi.tempo(0, 500000);
    // Even indexes switch note 24 on at velocity 100 and odd ones switch it off, each 480 ticks
    // after the previous event except the first at tick 0; the end comes 480 ticks later, so count
    // events span count quarters.
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0)
            midi.noteOn(i == 0 ? 0 : 480, 24, 100);
        else
            midi.noteOff(480, 24);
    }
    midi.end(480);
    return midi;
}

class LedReading : public ContentTempFolder {
protected:
    // Index into the flat table: frame 2, channel 1 is element 2 × LedChannels + 1.
    int lamp(int frame, int channel) const { return (*table)[frame * LedChannels + channel]; }
    // The frames in [from, to) where the channel has the level.
    bool holds(int channel, int from, int to, int level) const {
        for (int f = from; f < to; ++f)
            if (lamp(f, channel) != level)
                return false;
        return true;
    }
    // Reads without touching disk and without the prompter, so a test can inspect the returned end
    // kind and frame count.
    LedFileReading readOne(const std::string& bytes, int agent = FaceLight) {
        return readLedFile(bytes, agent, state, *table);
    }
    // Names the files led0.mid, led1.mid and so on in order, and replaces each caller's path with
    // the written one.
    bool readSlots(const std::vector<std::pair<std::string, LedSlot>>& files) {
        std::vector<LedSlot> slots;
        for (const auto& [bytes, slot] : files) {
            LedSlot s = slot;
            s.path = put("led" + std::to_string(slots.size()) + ".mid", bytes);
            slots.push_back(s);
        }
        return ReadLedFiles(slots, *table, prompter, log);
    }

    std::unique_ptr<LedTable> table = std::make_unique<LedTable>();
    // Lives across reads, so a note set by one file is still in force when the next file is read.
    LedChannelState state;
    RecordingPrompter prompter;
    ContentLog log;
};

} // namespace

TEST_F(LedReading, AQuarterNoteIs31FramesAndTheTenthsCarry) {
    // On, off, on, off, on, each 480 ticks: the carry grows 2, 4, 6, 8 tenths and the fifth
    // quarter takes 32 frames.
    const LedFileReading reading = readOne(quarterNotes(5).file());
    EXPECT_EQ(reading.end, LedFileEnd::EndOfTrack);
    EXPECT_EQ(reading.frames, 156);
    EXPECT_TRUE(holds(0, 0, 31, 100));
    EXPECT_TRUE(holds(0, 31, 62, 0));
    EXPECT_TRUE(holds(0, 62, 93, 100));
    EXPECT_TRUE(holds(0, 93, 124, 0));
    EXPECT_TRUE(holds(0, 124, 156, 100));
    // 4 × 31 + 32 = 156 frames lit or dark; from there to the last frame the lamp stays off.
    EXPECT_TRUE(holds(0, 156, MaxFrames, 0));
    EXPECT_TRUE(holds(1, 0, MaxFrames, 0));
}

// A repeat count and the level expected on channel 0 at frames 62, 92, 93, 124, 155 and the last
// frame.
struct RepeatCase {
    int repeat;
    int at62, at92, at93, at124, at155, atLast;
};

class LedRepetition : public LedReading, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(LedRepetition, ThePatternRepeatsItsCountOrToTheEnd) {
    // 31 frames on and 31 off: a pattern of 62 frames.
    ASSERT_TRUE(readSlots({{quarterNotes(2).file(), {"", GetParam().repeat, FaceLight}}}));
    const RepeatCase& c = GetParam();
    EXPECT_TRUE(holds(0, 0, 31, 100));
    EXPECT_TRUE(holds(0, 31, 62, 0));
    EXPECT_EQ(lamp(62, 0), c.at62);
    EXPECT_EQ(lamp(92, 0), c.at92);
    EXPECT_EQ(lamp(93, 0), c.at93);
    EXPECT_EQ(lamp(124, 0), c.at124);
    EXPECT_EQ(lamp(155, 0), c.at155);
    // 11,249 = 181 x 62 + 27: inside a lit stretch.
    EXPECT_EQ(lamp(MaxFrames - 1, 0), c.atLast);
}

// Repeat 0 copies the 62-frame pattern to the end of the table (the third copy lights 124 to 154).
// Repeat 1 leaves everything after frame 62 dark. Repeat 2 lights 62 to 92 once more and then
// stops.
INSTANTIATE_TEST_SUITE_P(Counts, LedRepetition,
                         ::testing::Values(RepeatCase{0, 100, 100, 0, 100, 0, 100},
                                           RepeatCase{1, 0, 0, 0, 0, 0, 0},
                                           RepeatCase{2, 100, 100, 0, 0, 0, 0}));

TEST_F(LedReading, VelocityZeroSwitchesOff) {
    LedMidi midi;
    // A note-on with velocity 0 acts as a note-off for note 25, which is channel 1.
    midi.tempo(0, 500000).noteOn(0, 25, 90).noteOn(480, 25, 0).end(480);
    EXPECT_EQ(readOne(midi.file()).frames, 62);
    EXPECT_TRUE(holds(1, 0, 31, 90));
    EXPECT_TRUE(holds(1, 31, 62, 0));
}

TEST_F(LedReading, ANoteOnTheSecondMidiChannelChangesNothing) {
    LedMidi midi;
    // Status 0x91 is a note-on on the second MIDI channel: it lights nothing, but its delta still
    // counts, giving 31 frames.
    midi.tempo(0, 500000).at(0, {0x91, 24, 100}).end(480);
    EXPECT_EQ(readOne(midi.file()).frames, 31);
    EXPECT_TRUE(holds(0, 0, MaxFrames, 0));
}

TEST_F(LedReading, RunningStatusCarriesNoteOnAndNoteOff) {
    LedMidi midi;
    // The bytes 25, 80 carry no status of their own and reuse the note-on before them, lighting
    // channel 1 at tick 0.
    midi.tempo(0, 500000).noteOn(0, 24, 70).at(0, {25, 80}); // 0x90 running
    midi.noteOff(480, 24).at(0, {25, 0});                    // 0x80 running
    midi.end(480);
    readOne(midi.file());
    EXPECT_TRUE(holds(0, 0, 31, 70));
    EXPECT_TRUE(holds(1, 0, 31, 80));
    EXPECT_TRUE(holds(0, 31, 62, 0));
    EXPECT_TRUE(holds(1, 31, 62, 0));
}

TEST_F(LedReading, DataBytesWithoutANoteStatusAreSkippedInPairs) {
    LedMidi midi;
    // Neither the pair before any status nor the pair after the 0xC0 event is taken as a note, so
    // channel 0 stays dark.
    midi.tempo(0, 500000).at(0, {24, 100}).at(0, {0xC0, 5}).at(0, {24, 100}).end(480);
    readOne(midi.file());
    EXPECT_TRUE(holds(0, 0, 31, 0));
}

TEST_F(LedReading, ADeltaOf9600TicksIs625FramesNotA32BitWrap) {
    // 500,000 x 9,600 passes 2^32; in 32 bits it would give 65 frames.
    LedMidi midi;
    // 9,600 ticks are 20 quarters; 20 × 312.5 tenths is 6,250 tenths, or 625 frames.
    midi.tempo(0, 500000).noteOn(0, 24, 100).noteOff(9600, 24).end(0);
    EXPECT_EQ(readOne(midi.file()).frames, 625);
    EXPECT_TRUE(holds(0, 0, 625, 100));
    EXPECT_EQ(lamp(625, 0), 0);
}

// End at tick 0 leaves a zero-frame file: the table stays clear and the prompter records nothing.
TEST_F(LedReading, AFileWithEventsOnlyAtTimeZeroWritesNothing) {
    LedMidi midi;
    midi.tempo(0, 500000).noteOn(0, 24, 100).end(0);
    ASSERT_TRUE(readSlots({{midi.file(), {"", 0, FaceLight}}}));
    EXPECT_TRUE(holds(0, 0, MaxFrames, 0));
    EXPECT_TRUE(prompter.entries.empty());
}

// With no tempo event, 480 ticks still give 31 frames, the same as at tempo 500,000.
TEST_F(LedReading, TheTempoOfMidiHoldsUntilTheFirstTempoEvent) {
    LedMidi midi;
    midi.noteOn(0, 24, 100).end(480);
    EXPECT_EQ(readOne(midi.file()).frames, 31);
}

TEST_F(LedReading, TheFillStopsAtTheLastFrame) {
    LedMidi midi;
    // The largest tempo, a division of 1 and a huge end delta make the file far longer than
    // MaxFrames. Note 89 is channel 39 of the back light, and the 64 zero bytes after the end are
    // never reached.
    midi.tempo(0, 0xFFFFFF).noteOn(0, 89, 127).end(0x0FFFFFFF).raw(std::string(64, '\0'));
    const LedFileReading reading = readOne(midi.file(1), BackLight);
    EXPECT_GT(reading.frames, MaxFrames);
    EXPECT_TRUE(holds(39, 0, MaxFrames, 127));
    // Repeating a pattern longer than the table leaves every frame as the reading left it.
    repeatLedPattern(*table, BackLight, reading.frames, 0);
    EXPECT_TRUE(holds(39, 0, MaxFrames, 127));
}

TEST_F(LedReading, SlotsOfDifferentAgentsWriteTheirOwnChannels) {
    LedMidi face;
    // Note 72 is channel 28, outside the face light's channels 0 to 27, so the face file only
    // records it in the state.
    face.tempo(0, 500000).noteOn(0, 24, 100).noteOn(0, 72, 50).end(480);
    LedMidi mode;
    mode.tempo(0, 500000).noteOn(0, 73, 60).end(960);
    ASSERT_TRUE(readSlots({{face.file(), {"", 1, FaceLight}}, {mode.file(), {"", 1, ModeLight}}}));
    EXPECT_TRUE(holds(0, 0, 31, 100));
    // Note 72 was read by the face file: the state carries to the mode file, which writes it.
    EXPECT_TRUE(holds(28, 0, 62, 50));
    // The mode file lasts 960 ticks, 62 frames, and writes both channel 28 (from the carried
    // state) and channel 29.
    EXPECT_TRUE(holds(29, 0, 62, 60));
    EXPECT_TRUE(holds(28, 62, MaxFrames, 0));
    EXPECT_TRUE(holds(0, 31, MaxFrames, 0));
}

TEST_F(LedReading, ALaterSlotOfTheSameAgentOverwrites) {
    LedMidi first;
    first.tempo(0, 500000).noteOn(0, 24, 100).end(960);
    LedMidi second;
    // Both slots belong to the face light, so the second file decides all of its channels. Channel
    // 0, lit for 62 frames by the first file, ends dark in every frame.
    second.tempo(0, 500000).noteOff(0, 24).noteOn(0, 25, 30).end(480);
    ASSERT_TRUE(
        readSlots({{first.file(), {"", 1, FaceLight}}, {second.file(), {"", 1, FaceLight}}}));
    EXPECT_TRUE(holds(0, 0, MaxFrames, 0));
    EXPECT_TRUE(holds(1, 0, 31, 30));
    EXPECT_TRUE(holds(1, 31, MaxFrames, 0));
}

TEST_F(LedReading, TheTrackLengthEndsTheFileWithoutAnEndEvent) {
    LedMidi midi;
    midi.tempo(0, 500000).noteOn(0, 24, 100).noteOff(480, 24);
    const std::size_t length = midi.track().size();
    midi.raw("\x00\x90\x18\x40"); // past the track: not read
    // The track length given to the header stops before the raw bytes, so the reading ends with
    // TrackSpent and never sees the note after it.
    const LedFileReading reading = readOne(midi.file(480, std::uint32_t(length)));
    EXPECT_EQ(reading.end, LedFileEnd::TrackSpent);
    EXPECT_EQ(reading.frames, 31);
    EXPECT_TRUE(holds(0, 31, MaxFrames, 0));
}

TEST_F(LedReading, ALongMetaEventLengthIsAVariableLengthQuantity) {
    LedMidi midi;
    // 0x81 0x48 encodes 1 × 128 + 72 = 200, the length of the text that follows.
    midi.tempo(0, 500000).at(0, {0xFF, 0x01, 0x81, 0x48}).raw(std::string(200, 'x'));
    midi.noteOn(0, 24, 100).end(480);
    const LedFileReading reading = readOne(midi.file());
    EXPECT_EQ(reading.end, LedFileEnd::EndOfTrack);
    EXPECT_TRUE(holds(0, 0, 31, 100));
}

TEST_F(LedReading, UnsupportedEventsAreLoggedAndTheirDataSkipped) {
    LedMidi midi;
    // A control change, a system exclusive and a pitch bend each get one log line with their
    // status in lowercase hex, and the note after them is still read.
    midi.tempo(0, 500000).at(0, {0xB0, 7, 100}).at(0, {0xF0, 1, 2, 3, 0xF7});
    midi.at(0, {0xE0, 0, 64}).noteOn(0, 24, 100).end(480);
    ASSERT_TRUE(readSlots({{midi.file(), {"", 1, FaceLight}}}));
    EXPECT_EQ(log.text(), "Not supported msgtype 0xb0\r\nNot supported msgtype 0xf0\r\n"
                          "Not supported msgtype 0xe0\r\n");
    EXPECT_TRUE(holds(0, 0, 31, 100));
}

TEST_F(LedReading, TheLogOfUnsupportedEventsIsCapped) {
    LedMidi midi;
    // 100 events of 0xF6 give MaxUnsupportedLogged lines plus a count of the rest; 84 more means
    // 16 listed.
    for (int i = 0; i < 100; ++i)
        midi.at(0, {0xF6});
    midi.end(0);
    ASSERT_TRUE(readSlots({{midi.file(), {"", 1, FaceLight}}}));
    std::string expected;
    for (std::size_t i = 0; i < MaxUnsupportedLogged; ++i)
        expected += "Not supported msgtype 0xf6\r\n";
    expected += "Not supported msgtypes: 84 more not listed\r\n";
    EXPECT_EQ(log.text(), expected);
}

// Bytes of a damaged file and the Stop message it must produce.
struct BadFile {
    std::string bytes;
    const char* message;
};

TEST_F(LedReading, EachBadFileEndsWithItsMessage) {
    LedMidi notes;
    notes.noteOn(0, 24, 100).end(480);
    const std::string track =
        LedMidi::chunk("MTrk", std::uint32_t(notes.track().size())) + notes.track();
    auto withMeta = [](std::initializer_list<int> meta) {
        LedMidi m;
        m.at(0, meta).end(0);
        return m.file();
    };
    // Each case damages one thing: the header tag, a header field, the track tag, a zero division,
    // a malformed meta event, or data cut short. A cut-short file gives the read-error text.
    const BadFile cases[] = {
        {"RIFF" + LedMidi::header(480).substr(4) + track, "It seems not a LED(MIDI) file"},
        {LedMidi::header(480, 7) + track, "It seems not format 0 LED(MIDI) file"},
        {LedMidi::header(480, 6, 1, 1) + track, "Track num is Error, not 1 "},
        {LedMidi::header(480, 6, 0, 2) + track, "Track num is Error, not 1 "},
        {LedMidi::header(480) + "MTrX" + track.substr(4), "It seems not a LED(MIDI) file"},
        {LedMidi::header(0) + track,
         "Division 0 of the LED(MIDI) file can't be turned into frames"},
        {withMeta({0xFF, 0x00, 3, 0, 1, 2}), "Sequence Number is Error"},
        {withMeta({0xFF, 0x51, 2, 7, 0xA1}), "Tempo Error"},
        {withMeta({0xFF, 0x58, 3, 4, 2, 24}), "Rhythm Error"},
        {withMeta({0xFF, 0x59, 1, 0}), "Scale Error"},
        {"MTh", "rkContentsDialog::readfile: File read error"},
        {LedMidi::header(480) + LedMidi::chunk("MTrk", 100) + "\x00\x90\x18",
         "rkContentsDialog::readfile: File read error"},
    };
    // Each case resets the prompter, table and state, so no case sees the output of the one before
    // it.
    for (const BadFile& c : cases) {
        prompter.clear();
        table->fill(0);
        state = {};
        // A bad file is reported through the prompter, yet ReadLedFiles still returns true.
        ASSERT_TRUE(readSlots({{c.bytes, {"", 0, FaceLight}}}));
        EXPECT_EQ(prompter.entries, std::vector<Message>{stop(c.message)}) << c.message;
    }
}

TEST_F(LedReading, ADivisionInFramesIsWarnedAboutAndReadAsTicks) {
    LedMidi midi;
    // The top bit of the division marks a frame-based format; the reader warns and takes the whole
    // value as ticks per quarter.
    midi.tempo(0, 500000).noteOn(0, 24, 100).end(0x8000 | 480);
    ASSERT_TRUE(readSlots({{midi.file(0x8000 | 480), {"", 1, FaceLight}}}));
    EXPECT_EQ(prompter.entries,
              (std::vector<Message>{
                  {Message::Message, "Unsupported division format", MessageIcon::Warning}}));
    // 33,248 ticks at 33,248 a quarter: a quarter note again.
    EXPECT_TRUE(holds(0, 0, 31, 100));
    EXPECT_EQ(lamp(31, 0), 0);
}

TEST_F(LedReading, AFileThatCannotBeOpenedEndsTheWholeReading) {
    table->fill(9);
    LedMidi mode;
    mode.tempo(0, 500000).noteOn(0, 72, 60).end(480);
    // at names a file that put never wrote, so the first slot cannot be opened.
    const std::vector<LedSlot> slots = {{at("missing.mid"), 0, FaceLight},
                                        {put("mode.mid", mode.file()), 0, ModeLight}};
    // It returns false, the table (filled with 9 beforehand) is cleared, and the mode slot after
    // the failure is never read.
    EXPECT_FALSE(ReadLedFiles(slots, *table, prompter, log));
    EXPECT_EQ(prompter.entries, std::vector<Message>{stop("Can't open the LED file")});
    EXPECT_TRUE(holds(28, 0, MaxFrames, 0)); // cleared, and the later slot not read
}

TEST_F(LedReading, ThePreviewClearsTheTableWhenItTakesNoLed) {
    LedMidi midi;
    midi.tempo(0, 500000).noteOn(0, 24, 100).end(480);
    const std::vector<LedSlot> slots = {{put("face.mid", midi.file()), 0, FaceLight}};
    // With true the slot's pattern fills the table to the last frame; with false, or with no
    // slots, the table is cleared.
    LoadLedPreview(slots, true, *table, prompter, log);
    EXPECT_EQ(lamp(MaxFrames - 1, 0), 100);
    LoadLedPreview(slots, false, *table, prompter, log);
    EXPECT_TRUE(holds(0, 0, MaxFrames, 0));
    table->fill(5);
    LoadLedPreview({}, true, *table, prompter, log);
    EXPECT_TRUE(holds(0, 0, MaxFrames, 0));
}

TEST(LedChannels, NotesAndAgentsMapToTheLampChannels) {
    // Notes 24–37 map to channels 0–13, 48–61 to 14–27, 72–75 to 28–31 and 82–89 to 32–39; the
    // notes in the gaps give -1.
    const std::pair<int, int> notes[] = {{23, -1}, {24, 0},  {37, 13}, {38, -1}, {48, 14}, {61, 27},
                                         {62, -1}, {72, 28}, {74, 30}, {75, 31}, {76, -1}, {82, 32},
                                         {83, 33}, {84, 34}, {89, 39}, {90, -1}};
    for (const auto& [note, channel] : notes)
        EXPECT_EQ(ledChannelOfNote(note), channel) << note;
    EXPECT_EQ(ledChannelsOf(FaceLight).count, 28);
    EXPECT_EQ(ledChannelsOf(EarLight).first, 32);
    EXPECT_EQ(ledChannelsOf(0x3050).count, 0); // the tail light has no lamps here
}
