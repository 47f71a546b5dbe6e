// The movie of a 1,200-frame motion: 200 movie frames of 440 x 480 encoded and written,
// uncompressed and with Motion JPEG. The frames are made beforehand, so only encoding and
// writing are timed, in wall-clock time; "per_frame" is the figure to watch.
#include "platform/AviMovieWriter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int Width = 440;
constexpr int Height = 480;
constexpr int MovieFrames = 200;

// A grey floor and sky with a square moving across, like a robot over the ground.
std::vector<std::vector<std::uint8_t>> sceneFrames() {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int frame = 0; frame < MovieFrames; ++frame) {
        std::vector<std::uint8_t> rgb(3 * Width * Height);
        for (int row = 0; row < Height; ++row)
            for (int column = 0; column < Width; ++column) {
                std::uint8_t* pixel = &rgb[3 * (row * Width + column)];
                const bool body = column >= frame && column < frame + 120 && row > 150 && row < 300;
                pixel[0] = body ? 220 : static_cast<std::uint8_t>(row < 200 ? 90 : row / 3);
                pixel[1] = body ? 120 : static_cast<std::uint8_t>(row < 200 ? 110 : row / 3);
                pixel[2] = body ? 60 : static_cast<std::uint8_t>(row < 200 ? 160 : row / 3);
            }
        frames.push_back(std::move(rgb));
    }
    return frames;
}

void BM_MovieOfTwoHundredFrames(benchmark::State& state, const char* encoder) {
    const auto frames = sceneFrames();
    const std::string path =
        (std::filesystem::temp_directory_path() / "tarvik_movie_bench.avi").string();
    MovieCompression compression;
    compression.encoder = encoder;
    for (auto _ : state) {
        AviMovieWriter writer;
        if (writer.open(path, Width, Height, compression) != MovieError::None) {
            state.SkipWithError("the movie cannot be opened");
            break;
        }
        for (const auto& frame : frames)
            if (writer.writeFrame(frame) != MovieError::None) {
                state.SkipWithError("a frame cannot be written");
                break;
            }
        if (writer.finish() != MovieError::None)
            state.SkipWithError("the movie cannot be finished");
    }
    state.counters["per_frame"] = benchmark::Counter(
        MovieFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

BENCHMARK_CAPTURE(BM_MovieOfTwoHundredFrames, uncompressed, UncompressedMovieKey)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_MovieOfTwoHundredFrames, motion_jpeg, "mjpeg")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
