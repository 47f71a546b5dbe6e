#include "content/ContentSettings.h"
#include "content/LastError.h"

#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

TEST(ContentSettings, DefaultsLeaveEveryChoiceOffAndThePreviewTicked) {
    const MemorySettings none;
    const ContentSettings loaded = loadContentSettings(none);
    EXPECT_FALSE(loaded.make.any());
    EXPECT_FALSE(loaded.send.any());
    EXPECT_FALSE(loaded.copy.any());
    EXPECT_EQ(loaded.ipAddress, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(loaded.previewSoundAndLed);
    EXPECT_EQ(loaded.mtnVdaType, SystemVda);
    EXPECT_EQ(loaded.msDrive, "");
}

TEST(ContentSettings, StoredValuesAreReadUnderTheirSectionsAndKeys) {
    MemorySettings stored;
    stored.setInt("4000MSCOPY", "Sound", 1);
    stored.setInt("4000VDATYPE", "LED", 1);
    stored.setString("4000FILE", "MSDrive", "/media/card/");
    stored.setString("4000FILE", "Mtn", "/home/u/mtn");
    stored.setInt("4000NET", "IPAddress0", 192);
    stored.setInt("4000NET", "IPAddress3", 0x105); // only the low byte counts
    const ContentSettings loaded = loadContentSettings(stored);
    EXPECT_EQ(loaded.copy, (ContentChoices{false, false, true, false}));
    EXPECT_EQ(loaded.ledVdaType, UserVda);
    EXPECT_EQ(loaded.msDrive, "/media/card/");
    EXPECT_EQ(loaded.mtnFolder, "/home/u/mtn");
    EXPECT_EQ(loaded.ipAddress, (std::array<int, 4>{192, 0, 0, 5}));
}

TEST(ShowLastError, ShowsTheSystemTextWithTheStopIcon) {
    RecordingPrompter prompter;
    ShowLastError(prompter, std::error_code(ENOENT, std::generic_category()));
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].text, std::strerror(ENOENT));
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Stop);
}
