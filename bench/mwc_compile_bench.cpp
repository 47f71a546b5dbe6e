// A content configuration of 10,000 content IDs and 10,000 commands: compiling it to the
// robot's file and filling the preview chooser's items.
#include "content/MwcFile.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Builds the configuration: a header, the entry count twice, then for each entry its content ID
// line and one command line. IDs run from 1000 upward and the agents cycle through the four, so i
// = 6 gives "1006 1" and a cmagentFACELIGHT line naming content_file_6.
std::string largeConfiguration() {
    constexpr int Entries = 10000;
    std::string text =
        "#MWC 1.0\r\n" + std::to_string(Entries) + " " + std::to_string(Entries) + "\r\n";
    const char* const agents[] = {"cmagentMOTIONPERFORMER", "cmagentSOUNDPERFORMER",
                                  "cmagentFACELIGHT", "cmagentBITEENGINELIGHT"};
    for (int i = 0; i < Entries; ++i) {
        text += std::to_string(1000 + i) + " 1\r\n";
        text += std::string(agents[i % 4]) + " content_file_" + std::to_string(i) +
                " 1 0x10 010 -1 65535\r\n";
    }
    return text;
}

void CompileTenThousandEntries(benchmark::State& state) {
    // Built once, outside the timed loop, so only compiling and filling the chooser items are
    // measured.
    const std::string text = largeConfiguration();
    for (auto _ : state) {
        MwcCompilation result = compileMwcText(text);
        std::vector<std::string> items = previewChooserItems(result.tables);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(items);
    }
    // Reports throughput in configuration bytes: the text size times the number of iterations.
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(text.size()));
}
BENCHMARK(CompileTenThousandEntries)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
