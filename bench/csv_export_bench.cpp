// Export Motion as CSV of a motion of 11,250 frames over the joint registry: one frame made
// current and one line formatted a frame, nothing drawn.
#include "model/KoruJoints.h"
#include "model/Timelines.h"
#include "model/rkCoordinate.h"
#include "motion/MotionCsv.h"
#include "model/RegistryJoints.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BM_MotionCsvOfAllFrames(benchmark::State& state) {
    // The registries are cleared before the joints are made, so they hold only these twenty. They
    // are cleared again at the end, after the joints are destroyed.
    rkCoordinate::clearRegistries();
    std::vector<std::unique_ptr<rkCoordinate>> joints;
    for (const KoruJoint& facts : KoruJoints) {
        const std::string name(facts.usbName);
        auto joint = std::make_unique<rkCoordinate>(name);
        joint->setUSBName(name);
        joint->setLimit(-120, 120);
        joints.push_back(std::move(joint));
    }
    RegistryJoints registry;
    // Joint j at each frame gets (frame * 7 + j * 13) % 2400 / 10 - 120, which lies within -120 to
    // 119.9, inside the limits set above. For frame 1 and j = 1 that is 20 / 10 - 120 = -118.
    for (int frame = 0; frame < MaxFrames; ++frame)
        for (std::size_t j = 0; j < KoruJoints.size(); ++j)
            registry.setMotorAt(std::string(KoruJoints[j].usbName),
                                static_cast<float>((frame * 7 + j * 13) % 2400) / 10.0f - 120.0f,
                                frame);
    // motionCsv calls this for each frame it formats, making that frame current in the registry
    // through loadFrame.
    const auto setFrame = [&registry](int frame) { registry.loadFrame(frame); };
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string csv = motionCsv(LastFrameLimit, setFrame, registry);
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    // The size comes from the last iteration; every iteration formats the same motion.
    state.counters["bytes"] = static_cast<double>(bytes);
    joints.clear();
    rkCoordinate::clearRegistries();
}

} // namespace

BENCHMARK(BM_MotionCsvOfAllFrames)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
