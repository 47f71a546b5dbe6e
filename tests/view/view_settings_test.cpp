/*
 * Unit tests check two view classes, each test with its own fresh MemorySettings store so no state
 * is shared. ViewSettings should give defaults for absent keys, read reals from their stored text,
 * and fall back to defaults when that text is beyond float range. A stored model type should be
 * ignored, and saving at exit should write six values, with the background written as six-decimal
 * text. CyclingLight should step each colour channel, turning back at the bounds and staying
 * within 0 to 0.8.
 */
#include "support/MemorySettings.h"
#include "view/CyclingLight.h"
#include "view/ViewSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ViewSettings, AbsentSettingsGiveTheDefaults) {
    MemorySettings store;
    ViewSettings s;
    s.load(store);
    EXPECT_EQ(s.colorScheme, 1);
    EXPECT_EQ(s.renderShaded, 1);
    EXPECT_EQ(s.groundMode, 3);
    EXPECT_EQ(s.moveWithDialogs, 0);
    EXPECT_EQ(s.midiDelay, 0);
    for (float c : s.background)
        EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_FLOAT_EQ(s.secondOffsetX, -1.5f);
    EXPECT_FLOAT_EQ(s.secondOffsetZ, -1.5f);
    EXPECT_FLOAT_EQ(s.secondRotation, 180.0f);
    EXPECT_FLOAT_EQ(s.userRobotColor[0], 0.9f);
    EXPECT_FLOAT_EQ(s.userRobotColor[1], 0.3f);
    EXPECT_FLOAT_EQ(s.userRobotColor[3], 1.0f);
    EXPECT_FLOAT_EQ(s.groundColor[1], 0.7f);
}

// The stored 2 is ignored: load gives 1, and saveAtExit then writes 1 back over the stored value.
TEST(ViewSettings, StoredModelTypeDoesNotChangeTheStartingQuality) {
    MemorySettings store;
    store.setInt("4000View", "NewModelType", 2);
    ViewSettings s;
    s.load(store);
    EXPECT_EQ(s.modelType, 1);
    s.saveAtExit(store);
    EXPECT_EQ(store.getInt("4000View", "NewModelType", -1), 1);
}

TEST(ViewSettings, RealsAreReadFromTheirText) {
    MemorySettings store;
    store.setString("4000View", "UserBGColorG", "0.250000");
    store.setString("4000View", "2ndKoruRotationX", "90");
    ViewSettings s;
    s.load(store);
    EXPECT_FLOAT_EQ(s.background[1], 0.25f);
    EXPECT_FLOAT_EQ(s.secondRotation, 90.0f);
}

// Magnitudes past float's limit (1e300, -1e39, 1e400, 3.5e38) revert to defaults. 1e-300 is
// different: it underflows to 0, which is kept rather than replaced by the 180 default.
TEST(ViewSettings, RealsBeyondTheFloatRangeGiveTheDefaults) {
    MemorySettings store;
    store.setString("4000View", "UserBGColorR", "1e300");
    store.setString("4000View", "UserKORUColorG", "-1e39");
    store.setString("4000View", "GroundColorB", "1e400");
    store.setString("4000View", "2ndKoruOffsetX", "3.5e38");
    store.setString("4000View", "2ndKoruRotationX", "1e-300"); // too small: reads as 0
    ViewSettings s;
    s.load(store);
    EXPECT_EQ(s.background[0], 0.5f);
    EXPECT_EQ(s.userRobotColor[1], 0.3f);
    EXPECT_EQ(s.groundColor[2], 0.1f);
    EXPECT_EQ(s.secondOffsetX, -1.5f);
    EXPECT_EQ(s.secondRotation, 0.0f);
}

// The store starts empty, so the size check proves exactly six entries are written. The sixth is
// the model type, which is not checked here.
TEST(ViewSettings, ExitWritesItsSixValues) {
    MemorySettings store;
    ViewSettings s;
    s.colorScheme = 4;
    s.midiDelay = 500;
    s.renderShaded = 0;
    s.moveWithDialogs = 1;
    s.groundMode = 2;
    s.saveAtExit(store);
    EXPECT_EQ(store.values.size(), 6u);
    EXPECT_EQ(store.getInt("4000View", "ColorType", -1), 4);
    EXPECT_EQ(store.getInt("PREVIEW", "MIDIDelay", -1), 500);
    EXPECT_EQ(store.getInt("PREVIEW", "RenderMode", -1), 0);
    EXPECT_EQ(store.getInt("PREVIEW", "MoveWithDialogs", -1), 1);
    EXPECT_EQ(store.getInt("PREVIEW", "GroundMode", -1), 2);
}

// Each channel should be written with six decimals, so 0.5 becomes "0.500000".
TEST(ViewSettings, BackgroundIsWrittenAsPercentFText) {
    MemorySettings store;
    ViewSettings s;
    s.background = {0.5f, 0.25f, 1.0f};
    s.saveBackground(store);
    EXPECT_EQ(store.getString("4000View", "UserBGColorR", ""), "0.500000");
    EXPECT_EQ(store.getString("4000View", "UserBGColorB", ""), "1.000000");
}

TEST(CyclingLight, FirstStepsFollowEachChannelsStep) {
    CyclingLight light;
    auto c = light.advance();
    EXPECT_NEAR(c[0], 0.01f, 1e-6);
    EXPECT_NEAR(c[1], 0.32f, 1e-6);
    EXPECT_NEAR(c[2], 0.8f, 1e-6); // 0.83 is held at 0.8 and the blue step turns down
    c = light.advance();
    EXPECT_NEAR(c[2], 0.77f, 1e-6);
}

// Over 1000 steps each channel stays within its bounds.
TEST(CyclingLight, ColoursNeverLeaveZeroToPointEight) {
    CyclingLight light;
    bool redTurned = false;
    for (int i = 0; i < 1000; ++i) {
        const auto& c = light.advance();
        for (float v : c) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 0.8f);
        }
        // Only after step 80 does a red value under 0.79 count, marking red as having turned back
        // down from the top.
        if (i > 80 && c[0] < 0.79f)
            redTurned = true;
    }
    EXPECT_TRUE(redTurned);
}

} // namespace
