#include "motion/SaveOffers.h"

#include "motion/EditedFlags.h"
#include "motion/WindowTitle.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string PoseQuestion = "Pose seems edited. Save Pse?";
const std::string MotionQuestion = "Motion seems edited. Save Kfm?";

class SaveOffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        PoseEdited = 0;
        MotionEdited = 0;
    }
    void TearDown() override { SetUp(); }
    void offer(OfferingAction action = OfferingAction::CloseMainWindow) {
        offerToSaveEdited(prompter, action,
                          {[&] { saved.push_back("pse"); }, [&] { saved.push_back("kfm"); }});
    }
    RecordingPrompter prompter;
    std::vector<std::string> saved;
};

TEST_F(SaveOffersTest, AsksAboutThePoseFirstThenTheMotion) {
    PoseEdited = 1;
    MotionEdited = 1;
    prompter.answers = {true, true};
    offer();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{PoseQuestion, MotionQuestion}));
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompter.entries[1].icon, MessageIcon::Warning);
    EXPECT_EQ(saved, (std::vector<std::string>{"pse", "kfm"}));
    EXPECT_EQ(PoseEdited, 0);
    EXPECT_EQ(MotionEdited, 0);
}

TEST_F(SaveOffersTest, NoToBothSavesNothingAndClearsTheFlags) {
    PoseEdited = 1;
    MotionEdited = 1;
    prompter.answers = {false, false};
    offer();
    EXPECT_EQ(prompter.texts().size(), 2u);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(PoseEdited, 0);
    EXPECT_EQ(MotionEdited, 0);
}

TEST_F(SaveOffersTest, OnlyTheEditedOneIsAsked) {
    MotionEdited = 1;
    prompter.answers = {true};
    offer();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{MotionQuestion}));
    EXPECT_EQ(saved, (std::vector<std::string>{"kfm"}));
}

TEST_F(SaveOffersTest, NothingEditedAsksNothing) {
    offer();
    EXPECT_TRUE(prompter.entries.empty());
}

struct ActionCase {
    const char* name;
    OfferingAction action;
    std::vector<std::string> questions; // with both flags set, every answer No
    int motionEditedAfter;
};

void PrintTo(const ActionCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class OffersByAction : public SaveOffersTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(OffersByAction, AsksWhatTheActionOffers) {
    PoseEdited = 1;
    MotionEdited = 1;
    offer(GetParam().action);
    EXPECT_EQ(prompter.texts(), GetParam().questions);
    EXPECT_EQ(MotionEdited, GetParam().motionEditedAfter);
    EXPECT_EQ(PoseEdited, GetParam().questions.empty() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, OffersByAction,
    ::testing::Values(
        ActionCase{"Close", OfferingAction::CloseMainWindow, {PoseQuestion, MotionQuestion}, 0},
        ActionCase{"OpenKfm", OfferingAction::OpenKfmByMenu, {PoseQuestion, MotionQuestion}, 0},
        ActionCase{
            "Symmetric", OfferingAction::SymmetricConvert, {PoseQuestion, MotionQuestion}, 0},
        ActionCase{"Batch", OfferingAction::BatchLoadsMotions, {PoseQuestion, MotionQuestion}, 0},
        ActionCase{"OpenPse", OfferingAction::OpenPse, {PoseQuestion}, 1},
        ActionCase{"Panel", OfferingAction::PanelAction, {PoseQuestion}, 1},
        ActionCase{"Drop", OfferingAction::OpenKfmDroppedOrPreviewed, {}, 1}));

TEST(WindowTitle, APoseIsCutBeforeItsFirstDot) {
    EXPECT_EQ(poseWindowTitle("walk.old.pse"), "walk - Tarvik");
    EXPECT_EQ(poseWindowTitle("stand"), "stand - Tarvik");
}

TEST(WindowTitle, AKeyframeMotionKeepsItsExtension) {
    EXPECT_EQ(motionWindowTitle("motion.kfm"), "motion.kfm - Tarvik");
    EXPECT_EQ(motionWindowTitle("walk.old.kfm"), "walk.old.kfm - Tarvik");
}

TEST(WindowTitle, NoFileGivesTheBareSuffix) {
    EXPECT_EQ(emptyWindowTitle(), " - Tarvik");
}

} // namespace
