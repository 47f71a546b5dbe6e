// Any bytes given to the LED reader end in a reading that writes only its agent's channels,
// with brightness taken from the bytes, and repeat without leaving the table. The table lives
// across runs: a reading of no frames writes nothing, one of some frames writes at most the
// agent's channels, and only those are put back to dark. One comparison then shows that
// nothing else was touched.
#include "content/LedFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto dark = std::make_unique<LedTable>();
    static const auto table = std::make_unique<LedTable>();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const int agent : {FaceLight, BackLight}) {
        LedChannelState state;
        const LedFileReading reading = readLedFile(bytes, agent, state, *table);
        if (reading.frames < 0 || reading.unsupported.size() > MaxUnsupportedLogged)
            __builtin_trap();
        repeatLedPattern(*table, agent, reading.frames, size % 3);
        const LedChannelRange own = ledChannelsOf(agent);
        for (int f = 0; reading.frames > 0 && f < MaxFrames; ++f)
            std::fill_n(table->data() + f * LedChannels + own.first, own.count, 0);
        if (std::memcmp(table->data(), dark->data(), sizeof(LedTable)) != 0)
            __builtin_trap();
    }
    return 0;
}
