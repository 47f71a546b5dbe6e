#pragma once
// LED files: Standard MIDI files of format 0 whose notes on the first MIDI channel switch the
// robot's lamp channels on and off, the note velocity giving the brightness. The reader turns
// MIDI time into 16 ms frames of LedTimeline, counting in tenths of a frame.

#include "model/Timelines.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

using LedTable = std::array<std::uint8_t, MaxFrames * LedChannels>;

// On flags and levels of the 40 channels; carried from file to file within one reading.
struct LedChannelState {
    std::array<bool, LedChannels> on{};
    std::array<std::uint8_t, LedChannels> level{};
};

// The light agents whose files drive lamps.
enum LedAgent : int {
    ModeLight = 0x3000,
    LiveLight = 0x3003,
    FaceLight = 0x3030,
    EarLight = 0x3060,
    BackLight = 0x3070,
};

struct LedChannelRange {
    int first = 0;
    int count = 0; // 0 for an agent without lamps of its own here
};

LedChannelRange ledChannelsOf(int agentCode);
// The lamp channel a note drives, or -1 for a note that drives none.
int ledChannelOfNote(int note);

// Why a file ended. Whatever it wrote before stays.
enum class LedFileEnd {
    EndOfTrack,     // its end-of-track event
    TrackSpent,     // the track length was used up
    ReadError,      // the bytes ran out inside the file
    NotMidi,        // no "MThd" or no "MTrk"
    NotFormat0,     // a header length other than 6
    TrackCount,     // not format 0 with one track
    ZeroDivision,   // no ticks per quarter note: time cannot become frames
    SequenceNumber, // meta events of the wrong length
    Tempo,
    Rhythm,
    Scale,
};

// A hostile file could otherwise grow the panel's log without end.
inline constexpr std::size_t MaxUnsupportedLogged = 16;

struct LedFileReading {
    LedFileEnd end = LedFileEnd::EndOfTrack;
    std::int64_t frames = 0;               // the position after the last fill: the pattern's length
    bool divisionWarning = false;          // the division's top bit was set; read on as ticks
    std::vector<std::uint8_t> unsupported; // status bytes to log, in order, capped
    std::size_t unsupportedNotLogged = 0;
};

// Reads one file into the frames of the agent's channels, from frame 0 on.
LedFileReading readLedFile(std::string_view bytes, int agentCode, LedChannelState& state,
                           LedTable& table);

// The first `frames` frames of the agent's channels repeat to the end of the table (repeat 0),
// or `repeat` times followed by darkness.
void repeatLedPattern(LedTable& table, int agentCode, std::int64_t frames, int repeat);
