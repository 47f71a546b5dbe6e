#include "app/CloseOffers.h"
#include "app/DropRouting.h"
#include "motion/EditedFlags.h"
#include "support/RecordingPrompter.h"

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

void PrintTo(const DropCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class DropRoutingTest : public ::testing::TestWithParam<DropCase> {};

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

class CloseOffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        PoseEdited = 0;
        MotionEdited = 0;
    }
    void TearDown() override { SetUp(); }
    RecordingPrompter prompter;
    std::vector<std::string> saved;
    void offer() {
        offerSavesBeforeClose(
            prompter, [&] { saved.push_back("pse"); }, [&] { saved.push_back("kfm"); });
    }
};

TEST_F(CloseOffersTest, AsksAboutThePoseFirstThenTheMotion) {
    PoseEdited = 1;
    MotionEdited = 1;
    prompter.answers = {true, true};
    offer();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Pose seems edited. Save Pse?",
                                                          "Motion seems edited. Save Kfm?"}));
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Warning);
    EXPECT_EQ(saved, (std::vector<std::string>{"pse", "kfm"}));
    EXPECT_EQ(PoseEdited, 0);
    EXPECT_EQ(MotionEdited, 0);
}

TEST_F(CloseOffersTest, NoToBothSavesNothingAndClearsTheFlags) {
    PoseEdited = 1;
    MotionEdited = 1;
    prompter.answers = {false, false};
    offer();
    EXPECT_EQ(prompter.texts().size(), 2u);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(PoseEdited, 0);
    EXPECT_EQ(MotionEdited, 0);
}

TEST_F(CloseOffersTest, OnlyTheEditedOneIsAsked) {
    MotionEdited = 1;
    prompter.answers = {true};
    offer();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Motion seems edited. Save Kfm?"}));
    EXPECT_EQ(saved, (std::vector<std::string>{"kfm"}));
}

TEST_F(CloseOffersTest, NothingEditedAsksNothing) {
    offer();
    EXPECT_TRUE(prompter.entries.empty());
}

} // namespace
