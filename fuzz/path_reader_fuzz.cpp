// Any bytes given to the ball and camera path readers end in a result: a table written whole
// with finite values, or a table left exactly as it was. The tables live across runs and only
// what a run wrote is put back, so a run costs what the reading costs.
#include "view/PathMotion.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

constexpr float Untouched = -7.0f;

template <typename Table, typename Frame>
std::unique_ptr<Table> untouchedTable(const Frame& untouched) {
    auto table = std::make_unique<Table>();
    table->fill(untouched);
    return table;
}

// A table that read is whole and finite, and goes back to untouched for the next run; one
// that did not read must still be untouched, which one comparison shows.
template <typename Table, typename Values>
void check(bool read, Table& table, const Table& untouched, Values values) {
    if (!read) {
        if (std::memcmp(table.data(), untouched.data(), sizeof(Table)) != 0)
            __builtin_trap();
        return;
    }
    for (const auto& frame : table)
        for (float value : values(frame))
            if (!std::isfinite(value))
                __builtin_trap();
    table = untouched;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto untouchedBall =
        untouchedTable<BallTable>(BallFrame{Untouched, Untouched, Untouched});
    static const auto untouchedCamera = untouchedTable<CameraTable>(
        CameraFrame{Untouched, Untouched, Untouched, Untouched, Untouched});
    static const auto ball = std::make_unique<BallTable>(*untouchedBall);
    static const auto camera = std::make_unique<CameraTable>(*untouchedCamera);
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const PathRead ballRead = readBallPath(text, *ball);
    if (!ballRead && ballRead.line < 1)
        __builtin_trap();
    check(static_cast<bool>(ballRead), *ball, *untouchedBall, [](const BallFrame& frame) {
        return std::array<float, 3>{frame.x, frame.y, frame.z};
    });

    const PathRead cameraRead = readCameraPath(text, *camera);
    check(static_cast<bool>(cameraRead), *camera, *untouchedCamera, [](const CameraFrame& frame) {
        return std::array<float, 5>{frame.eyeX, frame.eyeY, frame.eyeZ, frame.rotationX,
                                    frame.rotationY};
    });
    return 0;
}
