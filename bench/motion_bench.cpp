// A motion of 1024 keyframes spanning 11,250 frames (frames 0 to 11,249), its pose files on
// disk: loading the keyframe list and building every frame, and exporting the six motion files.
#include "model/KoruJoints.h"
#include "model/RegistryJoints.h"
#include "model/rkCoordinate.h"
#include "motion/KfmFile.h"
#include "motion/MtnFile.h"
#include "motion/MtnRecords.h"
#include "motion/PoseFile.h"
#include "motion/PoseSource.h"
#include "panels/FrameBuilder.h"
#include "panels/KeyframeList.h"
#include "panels/MotionChecks.h"
#include "panels/NaturalSpline.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/QuietPrompter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Registers twenty joints with limits of -120 to 120, setting two states on the two-state ones. It
// writes MaxKeyframes pose files and one keyframe file listing them, and its destructor deletes
// the folder and then the joints.
struct LongMotion {
    LongMotion() {
        // The registries are cleared first, so only this motion's joints are registered.
        rkCoordinate::clearRegistries();
        for (const KoruJoint& facts : KoruJoints) {
            const std::string name(facts.usbName);
            auto joint = std::make_unique<rkCoordinate>(name);
            joint->setUSBName(name);
            joint->setLimit(-120, 120);
            if (facts.twoState)
                joint->setTwoState(EarStateA, EarStateB);
            joints.push_back(std::move(joint));
        }

        folder = fs::temp_directory_path() / "tarvik-motion-bench";
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::vector<KfmWriteKeyframe> keyframes;
        for (int k = 0; k < MaxKeyframes; ++k) {
            std::vector<JointValue> values;
            // Joint j of keyframe k gets (k * 7 + j * 13) % 90 - 45, within -45 to 44. For k = 3
            // and j = 2 that is 47 - 45 = 2.
            for (int j = 0; j < 20; ++j)
                values.push_back({std::string(KoruJoints[static_cast<std::size_t>(j)].usbName),
                                  static_cast<float>((k * 7 + j * 13) % 90 - 45)});
            const std::string path = (folder / ("pose_" + std::to_string(k) + ".pse")).string();
            writeFileWhole(path, writePose({double(k % 30), 0, double(k % 10), 100, 0, 0}, values));
            // 11,249 = 1019 x 11 + 4 x 10: the last keyframe lies at frame 11,249.
            keyframes.push_back({path, k < 1019 ? 10 : 9, {}});
        }
        kfmPath = (folder / "long.kfm").string();
        writeFileWhole(kfmPath, writeKfm(keyframes));
    }
    ~LongMotion() {
        fs::remove_all(folder);
        joints.clear();
    }

    // Rebuilds the list from the keyframe file on disk. The list is cleared first, so calling this
    // repeatedly does not make it grow.
    void load(KeyframeList& list) const {
        std::string text;
        readFileWhole(kfmPath, text);
        const KfmFile file = readKfm(text);
        list.clear();
        for (const KfmKeyframe& keyframe : file.keyframes) {
            // The interval before a keyframe is set on the list's last gap before that keyframe is
            // appended. The first keyframe has no gap before it, so it is appended without one.
            if (!list.empty())
                list.setLastInterval(keyframe.intervalBefore);
            list.appendPose(keyframe.path, keyframe.path);
        }
    }

    std::vector<std::unique_ptr<rkCoordinate>> joints;
    fs::path folder;
    std::string kfmPath;
};

// Both loading the list and rebuilding every frame are timed in each iteration.
void BM_LoadListAndRebuildFrames(benchmark::State& state) {
    LongMotion motion;
    RegistryJoints joints;
    QuietPrompter prompter;
    KeyframeList list;
    FilePoseSource files;
    for (auto _ : state) {
        motion.load(list);
        FrameBuilder builder(list, joints, files, prompter);
        const FrameBuildResult result = builder.rebuildFrames();
        if (!result.completed || result.lastFrameIndex != LastFrameLimit)
            state.SkipWithError("the build did not reach frame 11,249");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_LoadListAndRebuildFrames)->Unit(benchmark::kMillisecond);

void BM_ExportSixMotionFiles(benchmark::State& state) {
    LongMotion motion;
    RegistryJoints joints;
    KeyframeList list;
    motion.load(list);
    // Copies only the first list.count() intervals, one per keyframe in the list.
    std::vector<int> intervals(list.intervals().begin(), list.intervals().begin() + list.count());
    FilePoseSource files;
    for (auto _ : state) {
        // One export run of all six writers reads each pose file from disk once.
        CachedPoseSource poses(files);
        for (const MtnPart part : MtnParts) {
            // The records are read again for each of the six parts; only the pose files come from
            // the shared cache.
            const MtnRecordsResult records = readMtnRecords(list.paths(), intervals, joints, poses);
            if (records.error != MtnReadError::None)
                state.SkipWithError("a pose was refused");
            const std::string target =
                (motion.folder / (std::string(mtnLayout(part).prefix) + "long.mtn")).string();
            if (!writeFileWhole(target, mtnBytes(part, "long.kfm", records.records)))
                state.SkipWithError("cannot write");
        }
    }
}
BENCHMARK(BM_ExportSixMotionFiles)->Unit(benchmark::kMillisecond);

// The motion loaded into a keyframe list over the model's joint registry.
struct LoadedMotion {
    // All members are constructed before this body runs, so the list and the joints exist when the
    // motion is loaded into them.
    LoadedMotion() { motion.load(list); }
    // Returns a new builder over the shared list, joints and pose files on every call.
    FrameBuilder builder() { return FrameBuilder(list, joints, files, prompter); }
    LongMotion motion;
    RegistryJoints joints;
    QuietPrompter prompter;
    KeyframeList list;
    FilePoseSource files;
};

// The spline build of the same motion: twenty passes over the pairs, one per joint position.
void BM_SplineBuild(benchmark::State& state) {
    LoadedMotion loaded;
    for (auto _ : state) {
        const FrameBuildResult result = loaded.builder().buildSpline();
        if (!result.completed || result.lastFrameIndex != LastFrameLimit)
            state.SkipWithError("the build did not reach frame 11,249");
    }
}
BENCHMARK(BM_SplineBuild)->Unit(benchmark::kMillisecond);

// The knots of the motion's twenty joints: frames and keyframe values.
struct MotionKnots {
    // Takes one knot per keyframe: its frame as x and each joint's degrees as y. pose.entries.at
    // throws if a pose has fewer than KoruJointCount entries.
    explicit MotionKnots(const LongMotion& motion) {
        KeyframeList list;
        motion.load(list);
        FilePoseSource files;
        for (int k = 0; k < list.count(); ++k) {
            x.push_back(list.frameOf(k));
            const PoseFile pose = readPose(*files.read(list.path(k)), FrameBuildPoseReading);
            for (int j = 0; j < KoruJointCount; ++j)
                y[static_cast<std::size_t>(j)].push_back(
                    pose.entries.at(static_cast<std::size_t>(j)).degrees);
        }
    }
    // There is one segment fewer than knots: 1024 keyframes give 1023 segments.
    int segments() const { return static_cast<int>(x.size()) - 1; }
    std::vector<double> x;
    std::array<std::vector<double>, KoruJointCount> y;
};

// The curve of every joint at every frame with the system solved afresh for each frame, as
// the build first did it.
void BM_SplineCurvesSolvedPerFrame(benchmark::State& state) {
    LongMotion motion;
    const MotionKnots knots(motion);
    SplineWork work;
    for (auto _ : state) {
        double sum = 0;
        for (const std::vector<double>& y : knots.y)
            for (int t = 0; t < LastFrameLimit; ++t)
                sum += SplineValue(knots.segments(), knots.x.data(), y.data(), t, work);
        benchmark::DoNotOptimize(sum);
    }
}
// Runs exactly one iteration, however long it takes.
BENCHMARK(BM_SplineCurvesSolvedPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same curves with the coefficients solved once per joint, as the build does it now.
void BM_SplineCurvesSolvedOnce(benchmark::State& state) {
    LongMotion motion;
    const MotionKnots knots(motion);
    for (auto _ : state) {
        double sum = 0;
        for (const std::vector<double>& y : knots.y) {
            // The coefficients are solved here once per joint and then only evaluated inside the
            // frame loop.
            const NaturalSpline spline(knots.segments(), knots.x.data(), y.data());
            for (int t = 0; t < LastFrameLimit; ++t)
                sum += spline.value(t);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SplineCurvesSolvedOnce)->Unit(benchmark::kMillisecond);

// Check: the linear build with the speed check, then the ear pass over every frame.
void BM_CheckLongMotion(benchmark::State& state) {
    LoadedMotion loaded;
    MotionChecks checks(loaded.list, loaded.joints, loaded.prompter);
    // The first hook rebuilds through a fresh builder and reports whether the build completed. The
    // other three hooks are left empty.
    checks.setHooks({[&] {
                         FrameBuilder builder = loaded.builder();
                         return checks.rebuild(builder).completed;
                     },
                     {},
                     {},
                     {}});
    for (auto _ : state) {
        checks.OnCheck();
        // A check that stops before the end leaves the list's last frame short of LastFrameLimit,
        // and this test catches that.
        if (loaded.list.lastFrameIndex() != LastFrameLimit)
            state.SkipWithError("the build did not reach frame 11,249");
    }
}
BENCHMARK(BM_CheckLongMotion)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
