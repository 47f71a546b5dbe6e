// Any bytes given to the ball and camera path readers end in a result: a table written whole
// with finite values, or a table left exactly as it was.
#include "view/PathMotion.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

constexpr float Untouched = -7.0f;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    auto ball = std::make_unique<BallTable>();
    ball->fill({Untouched, Untouched, Untouched});
    const PathRead ballRead = readBallPath(text, *ball);
    for (const BallFrame& frame : *ball) {
        if (ballRead &&
            !(std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.z)))
            __builtin_trap();
        if (!ballRead && (frame.x != Untouched || frame.y != Untouched || frame.z != Untouched))
            __builtin_trap();
    }
    if (!ballRead && ballRead.line < 1)
        __builtin_trap();

    auto camera = std::make_unique<CameraTable>();
    camera->fill({Untouched, Untouched, Untouched, Untouched, Untouched});
    const PathRead cameraRead = readCameraPath(text, *camera);
    for (const CameraFrame& frame : *camera) {
        const float values[] = {frame.eyeX, frame.eyeY, frame.eyeZ, frame.rotationX,
                                frame.rotationY};
        for (float value : values) {
            if (cameraRead && !std::isfinite(value))
                __builtin_trap();
            if (!cameraRead && value != Untouched)
                __builtin_trap();
        }
    }
    return 0;
}
