/*
 * Runs `routeDroppedFiles` on table cases, each with dropped paths, the MIDI-as-LED switch and the
 * expected action. The cases show that extensions match in any case, and that only a single path
 * is routed while zero or two paths give `Nothing`. They also show that .mid follows the switch,
 * and that an unknown extension or a bare name gives `Unknown`.
 */
#include "app/DropRouting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DropCase {
    const char* name;
    std::vector<std::string> paths;
    bool midiIsLed;
    DropAction action;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const DropCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class DropRoutingTest : public ::testing::TestWithParam<DropCase> {};

// The same check runs for every case in the table below.
TEST_P(DropRoutingTest, RoutesByLowerCasedExtension) {
    EXPECT_EQ(routeDroppedFiles(GetParam().paths, GetParam().midiIsLed), GetParam().action);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DropRoutingTest,
    ::testing::Values(
        DropCase{"LowerKfmOpens", {"/home/u/walk.kfm"}, false, DropAction::OpenKfm},
        DropCase{"UpperKfmOpens", {"/home/u/WALK.KFM"}, false, DropAction::OpenKfm},
        DropCase{"KfmzIsUnknown", {"/home/u/walk.kfmz"}, false, DropAction::Unknown},
        DropCase{"TwoFilesDoNothing", {"/a/b.kfm", "/a/c.kfm"}, false, DropAction::Nothing},
        DropCase{"NoFileDoesNothing", {}, false, DropAction::Nothing},
        DropCase{"WavIsSound", {"/a/hello.WAV"}, false, DropAction::Sound},
        DropCase{"MidIsSound", {"/a/song.mid"}, false, DropAction::Sound},
        DropCase{"MidIsLedWhenSwitched", {"/a/song.mid"}, true, DropAction::Led},
        DropCase{"LedIsLed", {"/a/lamps.led"}, false, DropAction::Led},
        DropCase{"PseIsUnknown", {"/a/pose.pse"}, false, DropAction::Unknown},
        DropCase{"BareNameIsUnknown", {"kfm"}, false, DropAction::Unknown}));

} // namespace
