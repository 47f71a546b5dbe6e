/*
 * Tests the gain button table and afterGainCommand. They check the command text each button sends,
 * and how its states change from all enabled. press feeds each listed button through
 * afterGainCommand in turn, and offOnly builds the expected states by switching the listed buttons
 * off.
 */
#include "link/GainButtons.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

GainButtonStates allOn() {
    GainButtonStates states;
    states.fill(true);
    return states;
}

// Each press acts on the states left by the one before, so order can matter.
GainButtonStates press(std::initializer_list<GainButton> buttons) {
    GainButtonStates states = allOn();
    for (GainButton button : buttons)
        states = afterGainCommand(states, button);
    return states;
}

// Starts from all enabled and clears only the listed buttons.
GainButtonStates offOnly(std::initializer_list<GainButton> off) {
    GainButtonStates states = allOn();
    for (GainButton button : off)
        states[button] = false;
    return states;
}

// The expected texts follow the button enumeration's order, index by index.
TEST(GainButtons, EachButtonSendsItsDigit) {
    const char* expected[GainButtonCount] = {"1\r", "5\r", "4\r", "7\r", "6\r",
                                             "2\r", "3\r", "0\r", "9\r"};
    for (int i = 0; i < GainButtonCount; ++i)
        EXPECT_STREQ(GainCommands[static_cast<std::size_t>(i)].text, expected[i]) << i;
    EXPECT_STREQ(GainCommands[GainFLFR].caption, "FL && FR");
}

// One leg switches off only its own button; the pair button stays enabled.
TEST(GainButtons, OneLegLeavesThePairButton) {
    EXPECT_EQ(press({GainFR}), offOnly({GainFR}));
    EXPECT_EQ(press({GainRL}), offOnly({GainRL}));
}

// Whichever leg of a pair goes second, both legs and their pair button end up disabled.
TEST(GainButtons, BothLegsOneByOneTakeThePairButton) {
    EXPECT_EQ(press({GainFR, GainFL}), offOnly({GainFR, GainFL, GainFLFR}));
    EXPECT_EQ(press({GainFL, GainFR}), offOnly({GainFR, GainFL, GainFLFR}));
    EXPECT_EQ(press({GainRR, GainRL}), offOnly({GainRR, GainRL, GainRLRR}));
    EXPECT_EQ(press({GainRL, GainRR}), offOnly({GainRR, GainRL, GainRLRR}));
}

// Head has no pair, so pressing it disables only itself.
TEST(GainButtons, PairButtonTakesAllThree) {
    EXPECT_EQ(press({GainFLFR}), offOnly({GainFR, GainFL, GainFLFR}));
    EXPECT_EQ(press({GainRLRR}), offOnly({GainRR, GainRL, GainRLRR}));
    EXPECT_EQ(press({GainHead}), offOnly({GainHead}));
}

// Off All disables every button except On All. On All then enables every button, including Off
// All.
TEST(GainButtons, OffAllLeavesOnlyOnAllAndOnAllEnablesEveryButton) {
    GainButtonStates off = press({GainOffAll});
    EXPECT_EQ(off,
              offOnly({GainHead, GainFL, GainFR, GainRL, GainRR, GainFLFR, GainRLRR, GainOffAll}));
    EXPECT_EQ(afterGainCommand(off, GainOnAll), allOn());
}

} // namespace
