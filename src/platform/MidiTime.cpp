#include "platform/MidiTime.h"

#include "platform/MidiBytes.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr std::int64_t DefaultTempo = 500000; // microseconds a quarter note

// Ticks times microseconds a quarter pass 64 bits when tempo events lie 2^39 ticks apart
// (maximum deltas, 1 tick a quarter, the slowest tempo); 128 bits hold every product here.
using Wide = __int128;

std::int64_t clampedTick(Wide tick) {
    constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
    return tick > Wide{Largest} ? Largest : static_cast<std::int64_t>(tick);
}

struct TempoChange {
    std::int64_t tick = 0;
    std::int64_t microsecondsPerQuarter = DefaultTempo;
};

// The tempo events of one track up to its end, or up to where its bytes stop making sense:
// a player plays what it can read of such a track, so its tempo events count as far as that.
bool readTempoChanges(std::string_view track, std::vector<TempoChange>& changes) {
    MidiBytes in(track);
    std::int64_t tick = 0;
    std::uint8_t runningStatus = 0;
    while (!in.atEnd()) {
        const auto delta = in.quantity();
        auto status = in.byte();
        if (!delta || !status)
            return false;
        tick += *delta;
        if (*status == 0xFF) {
            const auto type = in.byte();
            const auto data = type ? in.lengthAndData() : std::nullopt;
            if (!data)
                return false;
            if (*type == 0x2F)
                return true;
            if (*type == 0x51 && data->size() == 3) {
                const std::int64_t tempo =
                    (std::int64_t{(*data)[0]} << 16) | ((*data)[1] << 8) | (*data)[2];
                if (tempo > 0)
                    changes.push_back({tick, tempo});
            }
            continue;
        }
        if (*status == 0xF0 || *status == 0xF7) {
            if (!in.lengthAndData())
                return false;
            continue;
        }
        int data = 0;
        if (*status & 0x80) {
            runningStatus = *status;
            data = midiChannelDataBytes(*status);
        } else {
            if (!runningStatus)
                return false;
            data = midiChannelDataBytes(runningStatus) - 1; // the byte read was the first data byte
        }
        if (!in.skip(static_cast<std::size_t>(data)))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::int64_t> midiTickAtMillisecond(std::string_view bytes,
                                                  std::int64_t millisecond) {
    MidiBytes in(bytes);
    if (in.take(4) != "MThd")
        return std::nullopt;
    const auto headerLength = in.bigEndian(4);
    if (!headerLength || *headerLength < 6)
        return std::nullopt;
    in.skip(2); // format
    const auto tracks = in.bigEndian(2);
    const auto division = in.bigEndian(2);
    if (!tracks || !division || *division == 0 || !in.skip(*headerLength - 6))
        return std::nullopt;
    const std::int64_t time = std::max<std::int64_t>(0, millisecond);

    if (*division & 0x8000) {
        // Frames a second (a negative byte) and ticks a frame: time does not follow the tempo.
        const std::int64_t framesPerSecond = 256 - static_cast<std::int64_t>(*division >> 8);
        const std::int64_t ticksPerFrame = *division & 0xFF;
        return clampedTick(Wide{time} * framesPerSecond * ticksPerFrame / 1000);
    }

    std::vector<TempoChange> changes{{0, DefaultTempo}};
    for (std::uint32_t track = 0; track < *tracks && !in.atEnd(); ++track) {
        const auto tag = in.take(4);
        const auto length = in.bigEndian(4);
        if (!length)
            return std::nullopt;
        const auto body = in.take(*length);
        if (tag == "MTrk")
            readTempoChanges(body, changes);
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });

    // Walk the tempo segments until the one that holds the time. Times are kept in
    // microseconds times ticks a quarter, so no segment's length is rounded.
    const Wide wanted = Wide{time} * 1000 * *division;
    Wide elapsed = 0;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const TempoChange& change = changes[i];
        if (i + 1 < changes.size()) {
            const Wide length =
                Wide{changes[i + 1].tick - change.tick} * change.microsecondsPerQuarter;
            if (elapsed + length <= wanted) {
                elapsed += length;
                continue;
            }
        }
        return clampedTick(change.tick + (wanted - elapsed) / change.microsecondsPerQuarter);
    }
    return std::nullopt; // not reached: the last segment holds every later time
}
