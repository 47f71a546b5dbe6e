/*
 * Tests how a pending action offers to save an edited pose and an edited keyframe motion, and how
 * window titles are built from file names. The fixture passes two save callbacks to
 * offerToSaveEdited, pose first, that record their name and clear the matching global edited flag
 * unless listed as failing. The tests then check which questions the prompter saw, what was saved,
 * the flags left behind and whether the action may go on.
 */
#include "motion/SaveOffers.h"

#include "motion/EditedFlags.h"
#include "motion/WindowTitle.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The exact prompt texts, compared in order; the pose question always precedes the motion one when
// both are asked.
const std::string PoseQuestion = "Pose seems edited. Save Pse?";
const std::string MotionQuestion = "Motion seems edited. Save Kfm?";

class SaveOffersTest : public ::testing::Test {
protected:
    // The edited flags live outside the fixture, so each test starts from 0 and TearDown resets
    // them again for the tests that follow.
    void SetUp() override {
        PoseEdited = 0;
        MotionEdited = 0;
    }
    void TearDown() override { SetUp(); }
    // The saves clear their flag when they are done, as the document's do; a save listed in
    // `failing` leaves it set, as a cancelled, refused or failed save does.
    bool offer(OfferingAction action = OfferingAction::CloseMainWindow) {
        // Callback order matches the question order, so the pose save runs before the motion save.
        return offerToSaveEdited(
            prompter, action,
            {[&] { save("pse", PoseEdited); }, [&] { save("kfm", MotionEdited); }});
    }
    void save(const std::string& what, int& flag) {
        saved.push_back(what);
        if (std::find(failing.begin(), failing.end(), what) == failing.end())
            flag = 0;
    }
    RecordingPrompter prompter;
    std::vector<std::string> saved;
    std::vector<std::string> failing;
};

TEST_F(SaveOffersTest, AsksAboutThePoseFirstThenTheMotion) {
    PoseEdited = 1;
    MotionEdited = 1;
    prompter.answers = {true, true};
    EXPECT_TRUE(offer());
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{PoseQuestion, MotionQuestion}));
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompter.entries[1].icon, MessageIcon::Warning);
    EXPECT_EQ(saved, (std::vector<std::string>{"pse", "kfm"}));
    EXPECT_EQ(PoseEdited, 0);
    EXPECT_EQ(MotionEdited, 0);
}

TEST_F(SaveOffersTest, NoToBothSavesNothingAndLeavesTheEditsMarked) {
    PoseEdited = 1;
    MotionEdited = 1;
    prompter.answers = {false, false};
    EXPECT_TRUE(offer());
    EXPECT_EQ(prompter.texts().size(), 2u);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(PoseEdited, 1);
    EXPECT_EQ(MotionEdited, 1);
    // Until the action replaces what was edited.
    editedWorkReplaced();
    EXPECT_EQ(PoseEdited, 0);
    EXPECT_EQ(MotionEdited, 0);
}

// A Yes whose save leaves the flag set makes the offer return false at once: failing "pse" stops
// before the motion is asked and leaves both flags at 1, while failing "kfm" asks both, clears the
// pose flag and leaves the motion flag at 1.
TEST_F(SaveOffersTest, AYesThatSavedNothingStopsTheAction) {
    struct Case {
        std::string failing;
        std::vector<std::string> asked;
        int poseEdited, motionEdited;
    };
    for (const Case& c :
         {Case{"pse", {PoseQuestion}, 1, 1}, Case{"kfm", {PoseQuestion, MotionQuestion}, 0, 1}}) {
        PoseEdited = 1;
        MotionEdited = 1;
        // The loop reuses one fixture, so earlier entries are cleared; otherwise the second case's
        // texts would include the first case's.
        prompter.clear();
        prompter.answers = {true, true};
        failing = {c.failing};
        EXPECT_FALSE(offer()) << c.failing;
        EXPECT_EQ(prompter.texts(), c.asked) << c.failing;
        EXPECT_EQ(PoseEdited, c.poseEdited) << c.failing;
        EXPECT_EQ(MotionEdited, c.motionEdited) << c.failing;
    }
}

TEST_F(SaveOffersTest, OnlyTheEditedOneIsAsked) {
    MotionEdited = 1;
    prompter.answers = {true};
    EXPECT_TRUE(offer());
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{MotionQuestion}));
    EXPECT_EQ(saved, (std::vector<std::string>{"kfm"}));
}

TEST_F(SaveOffersTest, NothingEditedAsksNothing) {
    EXPECT_TRUE(offer());
    EXPECT_TRUE(prompter.entries.empty());
}

// One action's expected questions when both flags are set and every answer is No.
struct ActionCase {
    const char* name;
    OfferingAction action;
    std::vector<std::string> questions; // with both flags set, every answer No
};

// Lets gtest print a case by its name.
void PrintTo(const ActionCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Builds on SaveOffersTest so each parameter starts with cleared flags and the same save
// callbacks.
class OffersByAction : public SaveOffersTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(OffersByAction, AsksWhatTheActionOffersAndGoesOnAfterNo) {
    PoseEdited = 1;
    MotionEdited = 1;
    // No answers are queued, so every question gets No, which leaves the flags set and still
    // returns true.
    EXPECT_TRUE(offer(GetParam().action));
    EXPECT_EQ(prompter.texts(), GetParam().questions);
    EXPECT_EQ(MotionEdited, 1);
    EXPECT_EQ(PoseEdited, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, OffersByAction,
    ::testing::Values(
        ActionCase{"Close", OfferingAction::CloseMainWindow, {PoseQuestion, MotionQuestion}},
        ActionCase{"OpenKfm", OfferingAction::OpenKfmByMenu, {PoseQuestion, MotionQuestion}},
        ActionCase{"Symmetric", OfferingAction::SymmetricConvert, {PoseQuestion, MotionQuestion}},
        ActionCase{"Batch", OfferingAction::BatchLoadsMotions, {PoseQuestion, MotionQuestion}},
        ActionCase{"OpenPse", OfferingAction::OpenPse, {PoseQuestion}},
        ActionCase{"Panel", OfferingAction::PanelAction, {PoseQuestion}},
        ActionCase{"Drop", OfferingAction::OpenKfmDroppedOrPreviewed, {}}));

// A pose title keeps only the text before the first dot, so "walk.old.pse" becomes "walk".
TEST(WindowTitle, APoseIsCutBeforeItsFirstDot) {
    EXPECT_EQ(poseWindowTitle("walk.old.pse"), "walk - Tarvik");
    EXPECT_EQ(poseWindowTitle("stand"), "stand - Tarvik");
}

// A motion title keeps the whole file name, extension and inner dots included.
TEST(WindowTitle, AKeyframeMotionKeepsItsExtension) {
    EXPECT_EQ(motionWindowTitle("motion.kfm"), "motion.kfm - Tarvik");
    EXPECT_EQ(motionWindowTitle("walk.old.kfm"), "walk.old.kfm - Tarvik");
}

TEST(WindowTitle, NoFileGivesTheBareSuffix) {
    EXPECT_EQ(emptyWindowTitle(), " - Tarvik");
}

} // namespace
