// Feeds arbitrary bytes to the ground texture reader; what it accepts is always one whole image.
#include "view/GroundTexture.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const GroundTextureResult result =
        readGroundTexture(std::vector<std::uint8_t>(data, data + size));
    if (result.error == GroundTextureError::None) {
        if (result.image.size() != GroundTextureBytes)
            std::abort();
    } else if (!result.image.empty() || *groundTextureMessage(result.error) == '\0') {
        std::abort();
    }
    return 0;
}
