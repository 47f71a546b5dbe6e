// The Motion Control panel's kept values, without a window.
#include "panels/MotionPanelSettings.h"
#include "support/MemorySettings.h"

#include <gtest/gtest.h>

// With an empty store, each getter returns its fallback: loop off, root in use, a placeholder root
// text, remembering off, no pose folder.
TEST(MotionPanelSettings, AbsentSettingsGiveTheDefaults) {
    MemorySettings store;
    MotionPanelSettings kept(store);
    EXPECT_FALSE(kept.loop());
    EXPECT_TRUE(kept.useMotionRoot());
    EXPECT_EQ(kept.motionRoot(), "Please Set Your Motion Root");
    EXPECT_FALSE(kept.rememberDefault());
    EXPECT_EQ(kept.poseFolder(), "");
}

// 4095: the longest path a keyframe file holds.
TEST(MotionPanelSettings, ARootIsKeptWholeUpToTheLongestKeyframePath) {
    MemorySettings store;
    // The root is put in the store before construction, so getting the 300-character value back
    // shows the stored root is read whole.
    store.setString("4000MOTION_ROOT", "Folder", std::string(300, 'r'));
    MotionPanelSettings kept(store);
    EXPECT_EQ(kept.motionRoot(), std::string(300, 'r'));
    EXPECT_TRUE(kept.chooseMotionRoot(std::string(4095, 'c')));
    EXPECT_EQ(kept.motionRoot(), std::string(4095, 'c'));
    EXPECT_EQ(store.getString("4000MOTION_ROOT", "Folder", ""), std::string(4095, 'c'));
    // One character past the limit is refused, and neither the kept root nor the store changes
    // from the 4095-character value.
    EXPECT_FALSE(kept.chooseMotionRoot(std::string(4096, 'd')));
    EXPECT_EQ(kept.motionRoot(), std::string(4095, 'c'));
    EXPECT_EQ(store.getString("4000MOTION_ROOT", "Folder", ""), std::string(4095, 'c'));
}

TEST(MotionPanelSettings, ACancelledChoiceStillWritesTheRootBack) {
    MemorySettings store;
    MotionPanelSettings kept(store);
    // std::nullopt stands for a cancelled choice; the current root, here the placeholder, is still
    // written under Folder.
    kept.chooseMotionRoot(std::nullopt);
    EXPECT_EQ(store.getString("4000MOTION_ROOT", "Folder", ""), "Please Set Your Motion Root");
}

TEST(MotionPanelSettings, EachChangeIsWrittenAtOnce) {
    MemorySettings store;
    MotionPanelSettings kept(store);
    kept.setLoop(true);
    // Flags are stored as 1 or 0; the -1 default shows whether a key was written at all.
    EXPECT_EQ(store.getInt("4000MOTION_ROOT", "LOOP", -1), 1);
    kept.setUseMotionRoot(false);
    EXPECT_EQ(store.getInt("4000MOTION_ROOT", "UseMOTION_ROOT", -1), 0);
    kept.setRememberDefault(true);
    EXPECT_EQ(store.getInt("4000MotionDialog", "IntNumDefault", -1), 1);
    // Only the folder of the chosen file, with its trailing backslash, is stored.
    kept.takePoseFile("C:\\poses\\walk\\a.pse");
    EXPECT_EQ(store.getString("4000MotionDialog", "PseFilePath", ""), "C:\\poses\\walk\\");
    EXPECT_EQ(kept.poseFolder(), "C:\\poses\\walk\\");
}

TEST(MotionPanelSettings, TheBoxStateTakenOnAppendIsNotWritten) {
    MemorySettings store;
    MotionPanelSettings kept(store);
    // Unlike setUseMotionRoot, this changes only the kept state and writes no key.
    kept.takeUseMotionRoot(false);
    EXPECT_FALSE(kept.useMotionRoot());
    EXPECT_FALSE(store.has("4000MOTION_ROOT", "UseMOTION_ROOT"));
}
