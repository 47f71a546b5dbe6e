// Any keyframes (from the input: four bytes of interval, one byte of path length, the path)
// give a marked MIDI file that a MIDI reader walks to its end: one format 0 track of meta
// events only, every delta and length a quantity of at most four bytes, one marker a
// keyframe named after its pose, the end of track last.
#include "motion/MarkedMidi.h"
#include "platform/MidiBytes.h"
#include "platform/MidiTime.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<MarkedKeyframe> keyframesOf(const std::uint8_t* data, std::size_t size) {
    std::vector<MarkedKeyframe> keyframes;
    std::size_t at = 0;
    while (at + 5 <= size) {
        MarkedKeyframe keyframe;
        std::memcpy(&keyframe.interval, data + at, 4);
        const std::size_t length = data[at + 4];
        at += 5;
        const std::size_t taken = length < size - at ? length : size - at;
        keyframe.posePath.assign(reinterpret_cast<const char*>(data + at), taken);
        at += taken;
        keyframes.push_back(std::move(keyframe));
    }
    return keyframes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<MarkedKeyframe> keyframes = keyframesOf(data, size);
    const std::string file = markedMidiBytes(keyframes);

    MidiBytes in(file);
    if (in.take(4) != "MThd" || in.bigEndian(4) != 6u || in.bigEndian(2) != 0u ||
        in.bigEndian(2) != 1u || in.bigEndian(2) != 120u || in.take(4) != "MTrk" ||
        in.bigEndian(4) != in.left())
        __builtin_trap();
    std::vector<std::string> markers;
    bool ended = false;
    while (!in.atEnd()) {
        if (ended || !in.quantity() || in.byte() != 0xFF)
            __builtin_trap();
        const auto type = in.byte();
        const auto eventData = in.lengthAndData();
        if (!type || !eventData)
            __builtin_trap();
        if (*type == 0x06)
            markers.emplace_back(reinterpret_cast<const char*>(eventData->data()),
                                 eventData->size());
        ended = *type == 0x2F;
    }
    if (!ended || markers.size() != keyframes.size())
        __builtin_trap();
    for (std::size_t k = 0; k < keyframes.size(); ++k)
        if (markers[k] != markerName(keyframes[k].posePath))
            __builtin_trap();
    if (!midiTickAtMillisecond(file, 1000))
        __builtin_trap();
    return 0;
}
