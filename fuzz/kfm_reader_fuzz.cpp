// Any bytes given to the keyframe motion reader end in a result, never outside the input.
#include "motion/KfmFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const KfmFile file = readKfm(std::string_view(reinterpret_cast<const char*>(data), size));
    if (file.keyframes.size() > size)
        __builtin_trap();
    for (const KfmKeyframe& keyframe : file.keyframes)
        if (keyframe.path.size() > MaxKfmPathLength || keyframe.path.empty())
            __builtin_trap();
    return 0;
}
