/*
 * Checks that ContentSettings::load reads each field from its section and key, and that
 * ShowLastError shows the system's text for an error code with the stop icon.
 */
#include "content/ContentSettings.h"
#include "content/LastError.h"

#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

TEST(ContentSettings, StoredValuesAreReadUnderTheirSectionsAndKeys) {
    MemorySettings stored;
    stored.setInt("4000MSCOPY", "Sound", 1);
    stored.setInt("4000VDATYPE", "LED", 1);
    stored.setString("4000FILE", "MSDrive", "/media/card/");
    stored.setString("4000FILE", "Mtn", "/home/u/mtn");
    stored.setInt("4000NET", "IPAddress0", 192);
    // 0x105 keeps only its low byte, so the last part of the address is 5.
    stored.setInt("4000NET", "IPAddress3", 0x105); // only the low byte counts
    const ContentSettings loaded = ContentSettings::load(stored);
    // The Sound copy choice lands at index 2 of the copy array.
    EXPECT_EQ(loaded.copy, (std::array<int, ContentKindCount>{0, 0, 1, 0}));
    // The LED archive kind is index 2 of the three; unset kinds read as SystemArchive.
    EXPECT_EQ(loaded.archiveKind, (std::array<int, 3>{SystemArchive, SystemArchive, UserArchive}));
    EXPECT_EQ(loaded.memoryCardDrive, "/media/card/");
    EXPECT_EQ(loaded.path(MtnContent), "/home/u/mtn");
    // A path with no stored key reads as empty.
    EXPECT_EQ(loaded.path(MwcContent), "");
    EXPECT_EQ(loaded.address, (std::array<std::uint8_t, 4>{192, 0, 0, 5}));
    EXPECT_EQ(loaded.addressText(), "192.0.0.5");
}

TEST(ShowLastError, ShowsTheSystemTextWithTheStopIcon) {
    RecordingPrompter prompter;
    ShowLastError(prompter, std::error_code(ENOENT, std::generic_category()));
    ASSERT_EQ(prompter.entries.size(), 1u);
    // The shown text is the C library's strerror text for the code.
    EXPECT_EQ(prompter.entries[0].text, std::strerror(ENOENT));
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Stop);
}
