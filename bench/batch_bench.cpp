// The batch tools over many files: Make Mtns from Kfms over 100 keyframe files of 64 keyframes,
// and the install of a motion of 1024 keyframes, each with its own pose file.
#include "model/KoruJoints.h"
#include "motion/KfmFile.h"
#include "motion/PoseFile.h"
#include "platform/Paths.h"
#include "platform/WholeFileWriting.h"
#include "support/FakeDocument.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns an empty folder under the system temp directory, removing whatever an earlier run left
// there first. The file counts taken at the end of each benchmark then see only this run's output.
fs::path benchFolder(const char* name) {
    const fs::path folder = fs::temp_directory_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// A pose of all twenty joints, as the program writes one.
std::string poseText(int n) {
    // Each joint gets (n * 7 + p * 3) % 60 - 30, which stays within -30 to 29 for the non-negative
    // n used here. For n = 2 and p = 1 that is 17 - 30 = -13, so poses with different n hold
    // different values.
    std::vector<JointValue> joints;
    for (int p = 0; p < KoruJointCount; ++p)
        joints.push_back({std::string(KoruJoints[static_cast<std::size_t>(p)].usbName),
                          static_cast<float>((n * 7 + p * 3) % 60 - 30)});
    return writePose({1, 2, 3, 100, 4, 5}, joints);
}

// The 64 pose files and 100 keyframe files are written once, before the loop, so only the
// conversion itself is timed.
void BM_MakeMtnsFromKfms(benchmark::State& state) {
    const fs::path folder = benchFolder("tarvik_bench_make_mtns");
    fs::create_directories(folder / "Pse");
    fs::create_directories(folder / "Kfm");
    std::vector<std::string> poses;
    for (int p = 0; p < 64; ++p) {
        poses.push_back((folder / "Pse" / ("p" + std::to_string(p) + ".pse")).string());
        writeFileWhole(poses.back(), poseText(p));
    }
    for (int m = 0; m < 100; ++m) {
        std::vector<KfmWriteKeyframe> keyframes;
        // Keyframe k of file m uses pose (k + m) % 64, so each file starts at a different pose.
        // For m = 10 and k = 60 that is pose 6. Each path goes through nativeToStored before it is
        // written into the keyframe file.
        for (int k = 0; k < 64; ++k)
            keyframes.push_back(
                {nativeToStored(poses[static_cast<std::size_t>((k + m) % 64)]), 3, {}});
        writeFileWhole((folder / "Kfm" / ("m" + std::to_string(m) + ".kfm")).string(),
                       writeKfm(keyframes));
    }
    FakeDocument bench;
    for (auto _ : state) {
        // The prompter is cleared and refilled before every run, so each call to
        // OnMakeMtnsFromKfms starts from the same queued folder and yes answer, not from what an
        // earlier iteration left behind.
        bench.prompter.clear();
        bench.prompter.folders = {(folder / "Kfm").string()};
        bench.prompter.answers = {true};
        bench.doc.OnMakeMtnsFromKfms();
    }
    // Counts the files in the Mtn folder after the last iteration.
    // std::filesystem::directory_iterator throws if that folder does not exist.
    state.counters["files"] = static_cast<double>(
        std::distance(fs::directory_iterator(folder / "Mtn"), fs::directory_iterator()));
    fs::remove_all(folder);
}

// The root is ticked, the keyframe file name is set and MaxKeyframes pose files are written and
// appended once, outside the timed loop.
void BM_InstallMotionOf1024Keyframes(benchmark::State& state) {
    const fs::path folder = benchFolder("tarvik_bench_install");
    fs::create_directories(folder / "S");
    FakeDocument bench;
    bench.windows.rootTicked = true;
    bench.doc.KfmFileName = "walk.kfm";
    for (int k = 0; k < MaxKeyframes; ++k) {
        const std::string pose = (folder / "S" / ("p" + std::to_string(k) + ".pse")).string();
        writeFileWhole(pose, poseText(k));
        bench.windows.appendPose(pose);
    }
    const fs::path target = folder / "motions";
    for (auto _ : state) {
        // Emptying the target folder happens with timing paused, so every install writes into a
        // fresh folder and only the install itself is measured.
        state.PauseTiming();
        fs::remove_all(target);
        fs::create_directories(target);
        state.ResumeTiming();
        bench.prompter.clear();
        bench.prompter.folders = {target.string()};
        bench.doc.OnInstallMotion();
    }
    // Reports how many files the last install copied into the Pse folder under the target.
    state.counters["copies"] = static_cast<double>(
        std::distance(fs::directory_iterator(target / "Pse"), fs::directory_iterator()));
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_MakeMtnsFromKfms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstallMotionOf1024Keyframes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
