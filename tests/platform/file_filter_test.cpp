/*
 * Checks that dialogNameFilters turns a "name|pattern|…||" filter string into one dialog filter
 * per pair: each pattern is added again in upper case, "*.*" becomes "*", and an empty string
 * gives none.
 */
#include "platform/FileFilter.h"

#include <gtest/gtest.h>

TEST(FileFilter, TranslatesTheFormatsFilters) {
    EXPECT_EQ(dialogNameFilters("Pose Files (*.pse)|*.pse|All Files (*.*)|*.*||"),
              (std::vector<std::string>{"Pose Files (*.pse *.PSE)", "All Files (*)"}));
    EXPECT_EQ(dialogNameFilters("BMP file(*.bmp) | *.bmp||"),
              (std::vector<std::string>{"BMP file(*.bmp) (*.bmp *.BMP)"}));
    EXPECT_TRUE(dialogNameFilters("").empty());
}
