// The View menu's display commands: which is checked and which enabled in each state, the
// second robot's prompts, and the chosen colours.
#include "support/ScriptedDisplayDialogs.h"
#include "view/DisplayChoices.h"
#include "view/DisplayDialogs.h"
#include "view/ViewSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using C = Command;

// A choice's items and the value each stands for; `state` sets the value.
struct Choice {
    // Used in the trace messages to say which choice failed.
    const char* name;
    std::vector<std::pair<Command, int>> items;
    void (*set)(DisplayState&, int);
};

// Built once and then shared. Tests pick choices by position: 1 is colour and 2 is ground. Colour
// scheme 4 has no item.
const std::vector<Choice>& choices() {
    static const std::vector<Choice> all = {
        {"shading",
         {{C::Wireframe, 0}, {C::Shade, 1}},
         [](DisplayState& s, int v) { s.renderShaded = v; }},
        {"colour",
         {{C::ColorTarvik, 0},
          {C::ColorGold, 1},
          {C::ColorSilver, 2},
          {C::ColorBlack, 3},
          {C::ColorWhite, 5},
          {C::ColorOrange, 6},
          {C::ColorUser, 7}},
         [](DisplayState& s, int v) { s.colorScheme = v; }},
        {"ground",
         {{C::GroundNone, 0}, {C::GroundWireframe, 1}, {C::GroundSolid, 2}, {C::GroundTexture, 3}},
         [](DisplayState& s, int v) { s.groundMode = v; }},
    };
    return all;
}

std::vector<int> valuesOf(const Choice& choice) {
    std::vector<int> values;
    for (const auto& entry : choice.items)
        values.push_back(entry.second);
    return values;
}

// For each value of each choice, only the matching item is checked, and it is also disabled
// because choosing it again would change nothing. Every other item is enabled and unchecked, and
// every item carries a check mark.
TEST(DisplayChoices, TheCurrentItemOfAChoiceIsCheckedAndDisabledTheOthersEnabled) {
    for (const Choice& choice : choices())
        for (const int value : valuesOf(choice)) {
            DisplayState state;
            choice.set(state, value);
            for (const auto& [item, itemValue] : choice.items) {
                const bool isCurrent = itemValue == value;
                SCOPED_TRACE(std::string(choice.name) + " " + std::to_string(value) + " item " +
                             std::to_string(itemValue));
                EXPECT_EQ(displayCommandState(item, state),
                          (ItemState{.enabled = !isCurrent, .checked = isCurrent}));
                ASSERT_TRUE(hasCheckMark(item));
            }
        }
}

// Scheme 4 matches no menu item, so all colour items stay enabled and none is checked.
TEST(DisplayChoices, ColourSchemeFourFromTheSettingsChecksNoItem) {
    DisplayState state;
    state.colorScheme = 4;
    for (const auto& [item, value] : choices()[1].items)
        EXPECT_EQ(displayCommandState(item, state), (ItemState{.enabled = true, .checked = false}));
}

// Each colour and ground item maps back to the value that checks it. A command from another choice
// maps to nothing.
TEST(DisplayChoices, ColourAndGroundItemsSetTheirValues) {
    for (const auto& [item, value] : choices()[1].items)
        EXPECT_EQ(colorSchemeOf(item), value);
    for (const auto& [item, value] : choices()[2].items)
        EXPECT_EQ(groundModeOf(item), value);
    EXPECT_EQ(colorSchemeOf(C::Shade), std::nullopt);
    EXPECT_EQ(groundModeOf(C::ColorGold), std::nullopt);
}

TEST(DisplayChoices, OtherCommandsDoNotFollowTheDisplay) {
    for (Command other : {C::OpenKfm, C::SetUserColor, C::SetGroundColor, C::HomePosition}) {
        // A default display state is enough, since these commands get no state at all.
        EXPECT_EQ(displayCommandState(other, {}), std::nullopt);
        EXPECT_FALSE(hasCheckMark(other));
    }
}

// Both quality items are disabled whatever the model type. Type 1 checks the low-polygon item,
// type 2 the high-quality one, and type 0 neither.
TEST(DisplayChoices, TheModelQualityItemsAreAlwaysDisabled) {
    for (int quality : {0, 1, 2}) {
        DisplayState state;
        state.modelType = quality;
        EXPECT_EQ(displayCommandState(C::LowPolygonModel, state),
                  (ItemState{.enabled = false, .checked = quality == 1}));
        EXPECT_EQ(displayCommandState(C::HighQualityModel, state),
                  (ItemState{.enabled = false, .checked = quality == 2}));
    }
}

TEST(DisplayChoices, TheRobotItemsFollowTheSecondAndThirdRobot) {
    struct Case {
        bool second, third;
        ItemState twin, set2nd, third3;
    };
    // Each ItemState is {enabled, checked}. With no second robot, only the twin item is enabled.
    // With a second robot, the twin item is checked and both other items become enabled.
    const Case cases[] = {
        {false, false, {true, false}, {false, false}, {false, false}},
        {true, false, {true, true}, {true, false}, {true, false}},
        // Choosing the third again changes nothing, so it stays enabled.
        {true, true, {true, true}, {true, false}, {true, true}},
    };
    for (const Case& c : cases) {
        DisplayState state;
        state.secondRobot = c.second;
        state.thirdRobot = c.third;
        // The trace reads, for example, "10" for a second robot without a third.
        SCOPED_TRACE(std::to_string(c.second) + std::to_string(c.third));
        EXPECT_EQ(displayCommandState(C::TwinKorus, state), c.twin);
        EXPECT_EQ(displayCommandState(C::Set2ndKoru, state), c.set2nd);
        EXPECT_EQ(displayCommandState(C::ThirdKoru, state), c.third3);
    }
    // Setting the second robot is a plain command without a check mark, unlike the third robot's
    // item.
    EXPECT_FALSE(hasCheckMark(C::Set2ndKoru));
    EXPECT_TRUE(hasCheckMark(C::ThirdKoru));
}

// Each switch is always enabled and checked exactly while its flag is on.
TEST(DisplayChoices, BallAndSpotlightAreSwitchesCheckedWhileOn) {
    for (bool on : {false, true}) {
        DisplayState state;
        state.ballShown = on;
        state.spotlight = on;
        EXPECT_EQ(displayCommandState(C::PinkBall, state),
                  (ItemState{.enabled = true, .checked = on}));
        EXPECT_EQ(displayCommandState(C::EnableSpotlight, state),
                  (ItemState{.enabled = true, .checked = on}));
    }
}

TEST(SecondRobotPrompts, ShowTenthsOfAMetreAndWholeDegreesAndTakeTheAnswers) {
    ViewSettings settings; // at (-1.5, -1.5), turned by 180
    ScriptedDisplayDialogs dialogs;
    dialogs.numbers = {20, -5, 90};
    askSecondRobotPlacement(dialogs, settings);
    // The prompts show metres times ten and degrees: -1.5 shows as -15. The answers are divided
    // back, so 20 becomes 2.0 and -5 becomes -0.5.
    EXPECT_EQ(dialogs.asked, (std::vector<ScriptedDisplayDialogs::Number>{
                                 {"X Offset", -15}, {"Z Offset", -15}, {"X Rotation", 180}}));
    EXPECT_FLOAT_EQ(settings.secondOffsetX, 2.0f);
    EXPECT_FLOAT_EQ(settings.secondOffsetZ, -0.5f);
    EXPECT_FLOAT_EQ(settings.secondRotation, 90.0f);
}

TEST(SecondRobotPrompts, StartingValuesAreTruncatedTowardZero) {
    ViewSettings settings;
    settings.secondOffsetX = 0.37f;
    settings.secondOffsetZ = -0.37f;
    settings.secondRotation = -45.9f;
    ScriptedDisplayDialogs dialogs;
    askSecondRobotPlacement(dialogs, settings);
    // 0.37 m becomes 3.7 tenths and shows as 3; -0.37 shows as -3; -45.9 degrees shows as -45.
    EXPECT_EQ(dialogs.asked, (std::vector<ScriptedDisplayDialogs::Number>{
                                 {"X Offset", 3}, {"Z Offset", -3}, {"X Rotation", -45}}));
}

TEST(SecondRobotPrompts, ACancelledPromptKeepsItsValueAndTheNextStillComes) {
    ViewSettings settings;
    ScriptedDisplayDialogs dialogs;
    // A nullopt stands for a cancelled prompt. It keeps the old value, while 7 becomes 0.7 m, and
    // all three prompts are still asked.
    dialogs.numbers = {std::nullopt, 7, std::nullopt};
    askSecondRobotPlacement(dialogs, settings);
    EXPECT_EQ(dialogs.asked.size(), 3u);
    EXPECT_FLOAT_EQ(settings.secondOffsetX, -1.5f);
    EXPECT_FLOAT_EQ(settings.secondOffsetZ, 0.7f);
    EXPECT_FLOAT_EQ(settings.secondRotation, 180.0f);
}

TEST(ChosenColor, EachChannelIsDividedBy255WithAlphaOne) {
    const std::array<float, 4> c = colorFromBytes({255, 0, 51});
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[1], 0.0f);
    // 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(c[2], 0.2f);
    EXPECT_FLOAT_EQ(c[3], 1.0f);
}

} // namespace
