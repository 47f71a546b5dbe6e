/*
 * Checks progressPercent and its "%" text for positions within, past and on degenerate ranges, and
 * checks that parseDialogInt accepts only whole numbers, with the range message built by
 * integerRangeText.
 */
#include "panels/DialogNumber.h"
#include "panels/ProgressPercent.h"

#include <gtest/gtest.h>

TEST(ProgressPercent, RangeOfTwentyStepsByFive) {
    for (int position = 0; position < 20; ++position)
        EXPECT_EQ(progressPercent(position, 0, 20), position * 5);
    EXPECT_EQ(progressPercent(20, 0, 20), 100);
    EXPECT_EQ(progressPercentText(7, 0, 20), "35%");
    EXPECT_EQ(progressPercentText(20, 0, 20), "100%");
}

// Past the end the percentage wraps at 100: position 30 of 0..20 is 150%, shown as 50, and 40 is
// 200%, shown as 0.
TEST(ProgressPercent, PastTheEndWraps) {
    EXPECT_EQ(progressPercent(30, 0, 20), 50);
    EXPECT_EQ(progressPercent(40, 0, 20), 0);
    EXPECT_EQ(progressPercent(15, 10, 20), 50);
}

// When both ends are equal the range is zero, and the result is 0.
TEST(ProgressPercent, EqualEndsShowZeroInsteadOfDividing) {
    EXPECT_EQ(progressPercent(5, 3, 3), 0);
}

TEST(DialogNumber, WholeNumbersOnly) {
    EXPECT_EQ(parseDialogInt("42"), 42);
    EXPECT_EQ(parseDialogInt(" -7 "), -7);
    EXPECT_EQ(parseDialogInt("0"), 0);
    EXPECT_FALSE(parseDialogInt("12.5"));
    EXPECT_FALSE(parseDialogInt("abc"));
    EXPECT_FALSE(parseDialogInt(""));
    // A number too large for an int is rejected just like text that is not a number.
    EXPECT_FALSE(parseDialogInt("99999999999"));
    EXPECT_EQ(integerRangeText(1, 32000), "Please enter an integer between 1 and 32000.");
}
