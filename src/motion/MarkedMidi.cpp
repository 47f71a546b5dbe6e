/*
 * Turns a keyframe motion into a one-track MIDI file with one event per keyframe naming its pose
 * file, placed at the keyframe's time. markedMidiBytes builds the track first, because the track
 * chunk's length must come before it, then joins header and track. exportMarkedMidi asks where to
 * save and writes the bytes whole.
 */
#include "motion/MarkedMidi.h"

#include "motion/DocumentSettings.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SaveReport.h"
#include "platform/SettingsStore.h"
#include "platform/WholeFileWriting.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr const char* MidiFilter = "Midi Files (*.mid)|*.mid|All Files (*.*)|*.*||";
constexpr int TicksPerFrameTwo = 15; // ticks of two frames
// The longest delta a MIDI quantity holds; a longer gap (some 155 hours) is written as this.
constexpr std::uint64_t LongestDelta = 0x0FFFFFFF;

// Writes the low `size` bytes of the value, most significant first: 6 with size 4 gives 00 00 00
// 06.
void appendBigEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

void appendMetaEvent(std::string& bytes, unsigned delta, std::uint8_t type,
                     const std::string& data) {
    appendVariableLength(bytes, delta);
    bytes += static_cast<char>(0xFF);
    bytes += static_cast<char>(type);
    // The length is a variable-length quantity as MIDI wants; one byte for names under 128.
    appendVariableLength(bytes, static_cast<unsigned>(data.size()));
    bytes += data;
}

} // namespace

// Drops the last four characters, taken as the extension: "walk_00.pse" gives "walk_00", and a
// name of four characters or fewer gives an empty name.
std::string markerName(const std::string& posePath) {
    const std::string name = fileNameOf(posePath);
    return name.size() <= 4 ? std::string() : name.substr(0, name.size() - 4);
}

void appendVariableLength(std::string& bytes, unsigned value) {
    char groups[5];
    int count = 0;
    // The 7-bit groups are taken low first and written high first, with the top bit set on all but
    // the last: 200 gives 0x81 0x48.
    do {
        groups[count++] = static_cast<char>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        bytes += static_cast<char>(groups[--count] | 0x80);
    bytes += groups[0];
}

std::string markedMidiBytes(const std::vector<MarkedKeyframe>& keyframes) {
    std::string track;
    // Tempo 250,000 microseconds a quarter note.
    appendMetaEvent(track, 0, 0x51, std::string("\x03\xD0\x90", 3));
    appendMetaEvent(track, 0, 0x03, MarkedMidiText);
    bool halfFrameDue = true;
    for (std::size_t k = 0; k < keyframes.size(); ++k) {
        std::uint64_t delta = 0;
        if (k > 0) {
            // A gap is interval + 1 frames, with a negative interval counting as 0, at 7.5 ticks a
            // frame. An odd count's leftover frame gets 15 ticks in one odd gap and none in the
            // next, so the marks do not drift: intervals 4 and 4 give 45 and 30.
            const std::uint64_t frames =
                static_cast<std::uint64_t>(std::max(0, keyframes[k - 1].interval)) + 1;
            delta = TicksPerFrameTwo * (frames / 2);
            if (frames % 2 == 1) {
                if (halfFrameDue)
                    delta += TicksPerFrameTwo;
                halfFrameDue = !halfFrameDue;
            }
        }
        appendMetaEvent(track, static_cast<unsigned>(std::min(delta, LongestDelta)), 0x06,
                        markerName(keyframes[k].posePath));
    }
    appendMetaEvent(track, 0, 0x2F, std::string());

    std::string bytes = "MThd";
    appendBigEndian(bytes, 6, 4);
    appendBigEndian(bytes, 0, 2);   // format 0
    appendBigEndian(bytes, 1, 2);   // one track
    appendBigEndian(bytes, 120, 2); // ticks a quarter note
    bytes += "MTrk";
    appendBigEndian(bytes, static_cast<std::uint32_t>(track.size()), 4);
    bytes += track;
    return bytes;
}

bool exportMarkedMidi(Prompter& prompter, SettingsStore& settings, const std::string& kfmFileName,
                      const std::vector<MarkedKeyframe>& keyframes) {
    const auto path =
        prompter.chooseFile(saveFileDialog(MidiFilter, "mid", baseNameOf(kfmFileName) + ".mid",
                                           settings.getString(FileSection, MarkedFilePathKey, "")));
    if (!path)
        return false;
    // The folder is remembered before the write, so a failed write still keeps it.
    settings.setString(FileSection, MarkedFilePathKey, folderWithSeparator(*path));
    return tellWrite(prompter, *path, writeFileWhole(*path, markedMidiBytes(keyframes)),
                     CannotOpenTheFile, MessageIcon::Stop);
}
