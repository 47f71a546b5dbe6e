// Building a motion archive from 1,000 files of 4 KB, and reading eight LED files of 2,000
// events each into the lamp table, as Make Files and Play do.
#include "content/ContentLog.h"
#include "content/LedMidi.h"
#include "content/LedReading.h"
#include "content/VdaBuilder.h"
#include "support/QuietPrompter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Owns a temporary folder for one benchmark's lifetime: it is emptied on construction and removed
// with its contents on destruction, so a benchmark that skips with an error still cleans up.
struct BenchFolder {
    explicit BenchFolder(const char* name) : path(fs::temp_directory_path() / name) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchFolder() { fs::remove_all(path); }
    // The ofstream is a temporary, so it is destroyed and flushed at the end of the statement. The
    // file is complete before its path is returned.
    std::string put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return (path / name).string();
    }
    fs::path path;
};

void MotionArchiveOf1000Files(benchmark::State& state) {
    const BenchFolder folder("tarvik-vda-bench");
    for (int i = 0; i < 1000; ++i)
        folder.put("motion_" + std::to_string(i) + ".mtn", std::string(4096, char('a' + i % 26)));
    QuietPrompter prompter;
    for (auto _ : state) {
        // A new builder is made each iteration, so every archive is built from a fresh builder.
        VdaBuilder builder(prompter);
        const VdaReport report = builder.MakeVda(VdaMotion, folder.path.string());
        if (report.entries != 1000)
            state.SkipWithError("the archive does not hold every file");
    }
}
BENCHMARK(MotionArchiveOf1000Files)->Unit(benchmark::kMillisecond);

// Notes switching on and off every 24 ticks, over the agent's channels.
std::string ledFileOf2000Events(int firstNote) {
    LedMidi midi;
    midi.tempo(0, 500000);
    // 1999 note events plus the tempo event make 2000 events. An even i opens a note and the next
    // odd i closes the same one, because i / 2 is equal for both. The note cycles through six
    // values from firstNote (i = 14 and 15 use firstNote + 1), and the velocity 1 + i % 127 stays
    // within 1 to 127.
    for (int i = 0; i < 1999; ++i) {
        const int note = firstNote + (i / 2) % 6;
        if (i % 2 == 0)
            midi.noteOn(24, note, 1 + i % 127);
        else
            midi.noteOff(24, note);
    }
    return midi.file();
}

void EightLedFilesOf2000Events(benchmark::State& state) {
    const BenchFolder folder("tarvik-led-bench");
    // Agents repeat, FaceLight with two different notes and ModeLight and BackLight twice with the
    // same note, so the reading covers several files for one agent.
    const std::pair<int, int> agents[] = {{FaceLight, 24}, {ModeLight, 72}, {LiveLight, 75},
                                          {EarLight, 82},  {BackLight, 84}, {FaceLight, 48},
                                          {ModeLight, 72}, {BackLight, 84}};
    std::vector<LedSlot> slots;
    for (const auto& [agent, note] : agents)
        slots.push_back(
            {folder.put("led_" + std::to_string(slots.size()) + ".mid", ledFileOf2000Events(note)),
             0, agent});
    // The same table is filled on every iteration without being cleared in between.
    auto table = std::make_unique<LedTable>();
    QuietPrompter prompter;
    for (auto _ : state) {
        // A fresh log is made each iteration, so entries from one reading do not pile up in the
        // next.
        ContentLog log;
        if (!ReadLedFiles(slots, *table, prompter, log))
            state.SkipWithError("a file did not open");
        benchmark::DoNotOptimize(table->data());
    }
}
BENCHMARK(EightLedFilesOf2000Events)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
