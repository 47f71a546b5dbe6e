// Any bytes given to the LED reader end in a reading that writes only its agent's channels,
// with brightness taken from the bytes, and repeat without leaving the table.
#include "content/LedFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

LedTable table;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const int agent : {FaceLight, BackLight}) {
        table.fill(0);
        LedChannelState state;
        const LedFileReading reading = readLedFile(bytes, agent, state, table);
        if (reading.frames < 0 || reading.unsupported.size() > MaxUnsupportedLogged)
            __builtin_trap();
        repeatLedPattern(table, agent, reading.frames, size % 3);
        const LedChannelRange own = ledChannelsOf(agent);
        static const std::uint8_t dark[LedChannels] = {};
        const std::size_t after = LedChannels - own.first - own.count;
        for (int f = 0; f < MaxFrames; ++f) {
            const std::uint8_t* frame = table.data() + f * LedChannels;
            if (std::memcmp(frame, dark, own.first) != 0 ||
                std::memcmp(frame + own.first + own.count, dark, after) != 0)
                __builtin_trap();
        }
    }
    return 0;
}
