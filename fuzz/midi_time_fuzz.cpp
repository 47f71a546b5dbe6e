// Any bytes given to the MIDI start-time reader, with a time from the input's first eight
// bytes, give no tick or a tick of at least 0 that never falls as the time grows.
#include "platform/MidiTime.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int64_t millisecond = 0;
    if (size >= sizeof millisecond) {
        std::memcpy(&millisecond, data, sizeof millisecond);
        data += sizeof millisecond;
        size -= sizeof millisecond;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto tick = midiTickAtMillisecond(bytes, millisecond);
    const auto start = midiTickAtMillisecond(bytes, 0);
    const auto latest = midiTickAtMillisecond(bytes, std::numeric_limits<std::int64_t>::max());
    // Whether the bytes read as a MIDI file does not depend on the time.
    if (tick.has_value() != start.has_value() || tick.has_value() != latest.has_value())
        __builtin_trap();
    if (!tick)
        return 0;
    if (*start != 0 || *tick < *start || *latest < *tick)
        __builtin_trap();
    if (millisecond < std::numeric_limits<std::int64_t>::max()) {
        const auto later = midiTickAtMillisecond(bytes, millisecond + 1);
        if (!later || *later < *tick)
            __builtin_trap();
    }
    return 0;
}
