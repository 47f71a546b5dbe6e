/*
 * Checks markedMidiBytes, which turns keyframes into a format 0 MIDI file: a header, then one
 * track holding a tempo, a text, one marker per keyframe named by markerName from its pose path,
 * and an end of track. Marker deltas come from the keyframes' intervals, and the track's length
 * field must match its bytes. A small reader of its own decodes the events to check a long marker,
 * and exportMarkedMidi is checked for its file dialog, the folder it remembers and a failed open.
 */
#include "motion/MarkedMidi.h"

#include "platform/WholeFileReading.h"
#include "support/ByteText.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Format 0, one track, 120 ticks per quarter note; each test appends the track length itself.
const std::string Header =
    std::string("MThd") + bytesOf({0, 0, 0, 6, 0, 0, 0, 1, 0, 0x78}) + "MTrk";
// Set tempo, 0x03D090 = 250000 microseconds per quarter note.
const std::string Tempo = bytesOf({0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90});
const std::string Text = bytesOf({0x00, 0xFF, 0x03, 0x12}) + "Tarvik Marked File";
const std::string End = bytesOf({0x00, 0xFF, 0x2F, 0x00});

// Marker meta event: delta, FF 06, a single length byte, then the name, so it only builds names
// shorter than 128 characters.
std::string marker(const std::string& delta, const std::string& name) {
    return delta + bytesOf({0xFF, 0x06, static_cast<int>(name.size())}) + name;
}

// A reader of our own: the events of a format 0 file, checked against its chunk lengths.
struct MidiEvent {
    unsigned tick = 0; // absolute
    int type = 0;
    std::string data;
};

// A MIDI variable-length quantity: seven bits a byte, most significant first, ending at the first
// byte whose top bit is clear; at() throws if the text ends first.
unsigned readQuantity(const std::string& file, std::size_t& at) {
    unsigned value = 0;
    for (;;) {
        const auto byte = static_cast<std::uint8_t>(file.at(at++));
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return value;
    }
}

std::vector<MidiEvent> readMidi(const std::string& file) {
    EXPECT_EQ(file.substr(0, 14), Header.substr(0, 14));
    EXPECT_EQ(file.substr(14, 4), "MTrk");
    std::size_t at = 18;
    unsigned length = 0;
    for (int i = 0; i < 4; ++i)
        length = (length << 8) | static_cast<std::uint8_t>(file.at(at++));
    // 22 bytes come before the events: the 14 of the MThd chunk, the MTrk tag and its four length
    // bytes.
    EXPECT_EQ(length, file.size() - 22);
    std::vector<MidiEvent> events;
    unsigned tick = 0;
    while (at < file.size()) {
        tick += readQuantity(file, at);
        EXPECT_EQ(static_cast<std::uint8_t>(file.at(at++)), 0xFF);
        MidiEvent event;
        event.tick = tick;
        event.type = static_cast<std::uint8_t>(file.at(at++));
        const unsigned size = readQuantity(file, at);
        event.data = file.substr(at, size);
        EXPECT_EQ(event.data.size(), size);
        at += size;
        events.push_back(event);
    }
    return events;
}

} // namespace

TEST(MarkedMidi, ThreeKeyframesByteForByte) {
    const std::string file = markedMidiBytes({{"a.pse", 10}, {"b.pse", 10}, {"c.pse", 0}});
    // a's interval of 10 is a gap of 11 frames, 5.5 units of 15 ticks: the file's first odd gap
    // rounds up to 90, b's, the second, down to 75; c is last, so its interval is unused.
    const std::string track = Tempo + Text + marker(bytesOf({0}), "a") +
                              marker(bytesOf({90}), "b") + marker(bytesOf({75}), "c") + End;
    // 7 of tempo, 22 of text, three markers of 5 and 4 of end make 48.
    ASSERT_EQ(track.size(), 48u);
    EXPECT_EQ(file, Header + bytesOf({0, 0, 0, 48}) + track);
}

TEST(MarkedMidi, EmptyMotionHoldsTempoTextAndEnd) {
    EXPECT_EQ(markedMidiBytes({}), Header + bytesOf({0, 0, 0, 33}) + Tempo + Text + End);
}

struct DeltaCase {
    const char* name;
    std::vector<int> intervals; // of every keyframe but the last
    std::vector<std::string> deltas;
};

class MarkedMidiDeltas : public testing::TestWithParam<DeltaCase> {};

// A gap is the interval plus one frame, at 15 ticks for every two frames. An odd gap leaves half a
// unit, which the file's odd gaps take in turn, first up, then down, whatever even gaps fall
// between: {9, 9, 10} gives 75, 75, then 90 for the first odd gap.
TEST_P(MarkedMidiDeltas, HalfFrameToggleIsSharedByTheFile) {
    const DeltaCase& c = GetParam();
    std::vector<MarkedKeyframe> keyframes;
    for (int interval : c.intervals)
        keyframes.push_back({"k.pse", interval});
    keyframes.push_back({"k.pse", 0});
    std::string track = Tempo + Text + marker(bytesOf({0}), "k");
    for (const std::string& delta : c.deltas)
        track += marker(delta, "k");
    track += End;
    const std::string file = markedMidiBytes(keyframes);
    EXPECT_EQ(file.substr(22), track);
}

// Thirty-one frames are 15.5 units, so 240 then 225 ticks, past 127 and so two bytes each; 11250
// frames are 5625 units, 84375 ticks. In the last case both long gaps are cut to 0x0FFFFFFF, yet
// the odd one still takes its turn, so the final one-frame gap rounds down to 0.
INSTANTIATE_TEST_SUITE_P(
    Gaps, MarkedMidiDeltas,
    testing::Values(DeltaCase{"EvenGapsNeverTouchTheToggle",
                              {9, 9, 10},
                              {bytesOf({75}), bytesOf({75}), bytesOf({90})}},
                    DeltaCase{
                        "OddGapsAlternate",
                        {10, 9, 10, 10, 0},
                        {bytesOf({90}), bytesOf({75}), bytesOf({75}), bytesOf({90}), bytesOf({0})}},
                    DeltaCase{"FirstOddGapOfThirtyOneFramesTakesTwoBytes",
                              {30, 30},
                              {bytesOf({0x81, 0x70}), bytesOf({0x81, 0x61})}},
                    DeltaCase{"EvenGapOfThirtyFramesTakesTwoBytes", {29}, {bytesOf({0x81, 0x61})}},
                    DeltaCase{"LongestGapTakesThreeBytes", {11249}, {bytesOf({0x85, 0x93, 0x17})}},
                    // A MIDI delta holds at most 0x0FFFFFFF ticks, four bytes.
                    DeltaCase{"GapPastTheLongestDeltaIsThatDelta",
                              {2147483647, 35791394, 0},
                              {bytesOf({0xFF, 0xFF, 0xFF, 0x7F}), bytesOf({0xFF, 0xFF, 0xFF, 0x7F}),
                               bytesOf({0})}}),
    [](const testing::TestParamInfo<DeltaCase>& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    const char* path;
    const char* marker;
};

class MarkedMidiNames : public testing::TestWithParam<NameCase> {};

TEST_P(MarkedMidiNames, NameIsTheFileNameWithoutItsLastFourCharacters) {
    // The name starts after the last '\' or '/' and loses its last four characters, whatever they
    // are; four characters or fewer leave it empty.
    EXPECT_EQ(markerName(GetParam().path), GetParam().marker);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MarkedMidiNames,
    testing::Values(NameCase{"StoredPath", "\\walks\\Pse\\walk#walk_kel_trot_00.pse",
                             "walk#walk_kel_trot_00"},
                    NameCase{"NativePath", "/home/koru/poses/sit.pse", "sit"},
                    NameCase{"NoFolder", "stand.pse", "stand"},
                    NameCase{"FiveCharacters", "a.pse", "a"},
                    NameCase{"FourCharacters", ".pse", ""}, NameCase{"Shorter", "ab", ""},
                    NameCase{"NoExtension", "abcdef", "ab"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(MarkedMidi, ShortNameGivesAnEmptyMarker) {
    // "x.ps" is four characters, so the marker is written with an empty name.
    const std::string file = markedMidiBytes({{"\\m\\x.ps", 0}});
    EXPECT_EQ(file.substr(22), Tempo + Text + marker(bytesOf({0}), "") + End);
}

TEST(MarkedMidi, NameOfTwoHundredCharactersReadsBackWhole) {
    const std::string name(200, 'w');
    const std::string file = markedMidiBytes({{"a.pse", 10}, {"\\x\\" + name + ".pse", 0}});
    // 200 takes two length bytes, 0x81 0x48, that is 128 + 72.
    EXPECT_NE(file.find(bytesOf({0xFF, 0x06, 0x81, 0x48}) + name), std::string::npos);
    const std::vector<MidiEvent> events = readMidi(file);
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[2].type, 0x06);
    EXPECT_EQ(events[2].data, "a");
    EXPECT_EQ(events[3].type, 0x06);
    // The second marker sits at tick 90, the first odd gap after a's interval of 10.
    EXPECT_EQ(events[3].tick, 90u);
    EXPECT_EQ(events[3].data, name);
    EXPECT_EQ(events[4].type, 0x2F);
}

TEST(MarkedMidi, ExportWritesTheFileAndRemembersItsFolder) {
    const ScratchFolder folder;
    const std::string path = folder.file("walk.mid");
    RecordingPrompter prompter;
    MemorySettings settings;
    prompter.files.push_back(path);
    EXPECT_TRUE(exportMarkedMidi(prompter, settings, "walk.trot.kfm", {{"a.pse", 10}}));
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    // From "walk.trot.kfm" the suggested name is "walk.mid".
    EXPECT_EQ(prompter.fileDialogs[0].initialName, "walk.mid");
    EXPECT_EQ(prompter.fileDialogs[0].defaultExtension, "mid");
    // The chosen file's folder is stored with a trailing '/'.
    EXPECT_EQ(settings.getString("4000FILE", "MarkedFilePath", ""), folder.path().string() + "/");
    std::string written;
    ASSERT_TRUE(readFileWhole(path, written));
    EXPECT_EQ(written, markedMidiBytes({{"a.pse", 10}}));

    prompter.files.push_back(folder.file("missing/x.mid"));
    // A file in a missing folder can't be created: the system's text comes first, then the app's,
    // under a stop icon, and false is returned.
    EXPECT_FALSE(exportMarkedMidi(prompter, settings, "walk.kfm", {}));
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{std::strerror(ENOENT), "Can't open the file"}));
    EXPECT_EQ(prompter.entries.back().icon, MessageIcon::Stop);
}
