// Loading, fitting and smoothing the normals of the whole mesh set, as start-up does.
#include "model/rkShape.h"
#include "model/rkodObjReader.h"

#include "support/QuietPrompter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The CGmodel ids of the built robot's shapes, each leg's own.
constexpr int RobotIds[] = {11, 12, 19, 1, 14, 21, 20, 15, 2,  3, 16,
                            4,  5,  17, 6, 7,  18, 8,  9,  22, 10};

void BM_LoadWholeMeshSet(benchmark::State& state) {
    QuietPrompter prompter;
    rkShape::setMeshSource(TARVIK_DATA_DIR, &prompter);
    for (auto _ : state) {
        for (rkMeshSlot& lamp : rkShape::backLamps())
            lamp = rkMeshSlot{};
        std::vector<std::unique_ptr<rkShape>> shapes;
        for (int id : RobotIds) {
            shapes.push_back(std::make_unique<rkShape>());
            shapes.back()->setCGModel(id);
        }
        benchmark::DoNotOptimize(shapes.data());
    }
}
BENCHMARK(BM_LoadWholeMeshSet)->Unit(benchmark::kMillisecond);

// A mesh of many groups, one triangle each: the group lookup of both passes must not grow
// with the number of groups already read.
void BM_ReadManyGroups(benchmark::State& state) {
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int64_t g = 0; g < state.range(0); ++g)
        text += "g part" + std::to_string(g) + "\nf 1 2 3\n";
    for (auto _ : state) {
        rkodReadResult result = rkodReadObj(text, "groups.obj");
        benchmark::DoNotOptimize(result.model.get());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadManyGroups)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
