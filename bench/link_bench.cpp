// The login codec assembling 100,000 frames from the robot, the stream cut into reads at random
// points: lookup and request answers of sixteen entries, keep-alive and result frames.
#include "support/RecordingQslClient.h"
#include "support/WireBytes.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

// Every allocation of the program is counted, to show the codec makes none per frame.
static std::atomic<long> Allocations{0};

// Replaces the global operator new for the whole program and counts every call. A zero size is
// turned into 1, so malloc returns a usable pointer, and failure throws std::bad_alloc.
void* operator new(std::size_t size) {
    ++Allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Memory from the counting operator new comes from malloc, so both the unsized and the sized
// delete hand it back to free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// The four frame kinds alternate, so each of them makes up a quarter of the 100,000 frames: 25,000
// keep-alives among them.
constexpr int FrameCount = 100000;

// Builds the whole byte stream and its read sizes once; the benchmark only replays them.
struct RobotStream {
    RobotStream() {
        ByteWriter writer;
        for (int i = 0; i < FrameCount; ++i) {
            switch (i % 4) {
            case 0:
                writer.tag("SVST").u32(16).u32(0);
                for (std::uint32_t e = 0; e < 16; ++e)
                    writer.u32s({2, 0, e, 0, 0});
                break;
            case 1:
                writer.tag("SVRR").u32(16);
                for (std::uint32_t e = 0; e < 16; ++e)
                    writer.u32s({1, 0, 0, 0, 0x7F000001})
                        .u16(static_cast<std::uint16_t>(e))
                        .u16(0)
                        .u32(0);
                break;
            case 2:
                writer.tag("KAST").u32(static_cast<std::uint32_t>(i));
                break;
            default:
                writer.tag("RQOI").u32(0);
                break;
            }
        }
        bytes = std::move(writer.bytes);
        // The fixed seed gives the same read boundaries on every run. Sizes are 1 to 1460, and the
        // last read is cut to the bytes left, so the reads add up exactly to bytes.size().
        std::mt19937 random(2026);
        std::uniform_int_distribution<std::size_t> readSize(1, 1460);
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t n = std::min(readSize(random), bytes.size() - at);
            reads.push_back(n);
            at += n;
        }
    }
    Bytes bytes;
    std::vector<std::size_t> reads;
};

// Answers true to owner-ID requests and keep-alives and counts the keep-alives, so the benchmark
// can check that none were lost.
class QuietQslClient : public RecordingQslClient {
public:
    bool OnRequestOwnerID(int) override { return true; }
    bool OnKeepAlive(int, std::uint32_t) override {
        ++keepAlives;
        return true;
    }
    int keepAlives = 0;
};

void loginCodecAssembly(benchmark::State& state) {
    // Static, so the stream is built once, on the first call, before any timing starts.
    static const RobotStream stream;
    long allocations = 0;
    for (auto _ : state) {
        QuietQslClient client;
        const std::uint8_t* at = stream.bytes.data();
        // Read after the client is constructed, so only allocations made while bytes are received
        // are counted.
        const long before = Allocations;
        for (std::size_t n : stream.reads) {
            client.receiveBytes(at, n);
            at += n;
        }
        allocations += Allocations - before;
        benchmark::DoNotOptimize(client.keepAlives);
        // Each keep-alive frame is counted once, so any count other than FrameCount / 4 means
        // frames were split or dropped.
        if (client.keepAlives != FrameCount / 4 || client.stopped()) {
            state.SkipWithError("frames were lost");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(stream.bytes.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * FrameCount);
    // Averages over every frame of every iteration. For example, 2 allocations over 4 iterations
    // gives 2 / 400,000 per frame.
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * FrameCount);
}

} // namespace

BENCHMARK(loginCodecAssembly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
