#pragma once
// Where a millisecond falls in a standard MIDI file: players seek in ticks, the preview starts
// at a time. The tempo events of every track make the map; 500,000 microseconds a quarter note
// hold until the first of them.

#include <cstdint>
#include <optional>
#include <string_view>

// The tick at `millisecond` from the start, or nothing when the bytes are no MIDI file whose
// header and tempo events can be read. A time past the last event keeps the last tempo; a tick
// past the 64-bit range reads as the largest 64-bit number.
std::optional<std::int64_t> midiTickAtMillisecond(std::string_view bytes, std::int64_t millisecond);
