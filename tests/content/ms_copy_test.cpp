/*
 * Checks runMsCopy, which copies the compiled VRN-5.MWC and the three VDA archives from their
 * content folders into a memory-card folder tree, and msCopyTarget, which names each archive's
 * place on the card. The fixture builds the card folders and one source file per item in a
 * temporary folder and points ContentSettings at them. Each test picks items through settings.copy
 * and settings.archiveKind, then calls copy(). Results are read from the returned MsCopyOutcome,
 * the lines gathered in ContentLog, the messages recorded by RecordingPrompter, and the files left
 * on the card.
 */
#include "content/MsCopy.h"
#include "content/VdaArchive.h"

#include "ContentTempFolder.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A card with the robot's folder tree, and the four files "Make Files" leaves behind. The
// panel's own tests copy every kind; these show the copy's edges.
class MsCopyTest : public ContentTempFolder {
protected:
    void SetUp() override {
        // Only CONF, DATA/E and DATA/P are made, so a test that removes DATA/E makes every
        // system-archive copy fail at its target.
        fs::create_directories(folder / "card/VELD-K/MW/CONF");
        fs::create_directories(folder / "card/VELD-K/MW/DATA/E");
        fs::create_directories(folder / "card/VELD-K/MW/DATA/P");
        // The compiled VRN-5.MWC is put in the same folder as the configuration; removing it there
        // makes the MWC item fail.
        settings.configurationPath = put("cfg/mwc.cfg", "#MWC 1.0\n");
        put("cfg/VRN-5.MWC", "compiled");
        put("mtn/NETMTN.VDA", "motions");
        put("sound/NETAUDIO.VDA", "sounds");
        put("led/NETLED.VDA", "lamps");
        settings.mtnFolder = at("mtn");
        settings.soundFolder = at("sound");
        settings.ledFolder = at("led");
        // The drive is stored with a trailing slash, and msCopyTarget paths are relative to it.
        settings.memoryCardDrive = at("card") + "/";
    }
    // Every run uses the fixture's own settings, log and prompter, so a test changes settings
    // before calling it.
    MsCopyOutcome copy() { return runMsCopy(settings, log, prompter); }

    ContentSettings settings;
    ContentLog log;
    RecordingPrompter prompter;
};

// An empty target marks an archive type that has no place on the card.
struct TargetCase {
    int kind;
    int type;
    const char* target;
};

} // namespace

TEST(MsCopyTargets, EachKindGoesToTheSystemOrTheUserFolder) {
    // System archives go to DATA\E under SYS-prefixed names, and user archives go to DATA\P. Any
    // other type, here 2 and -1, gives an empty path.
    const TargetCase cases[] = {
        {VdaMotion, SystemArchive, "VELD-K\\MW\\DATA\\E\\SYSMTN.VDA"},
        {VdaMotion, UserArchive, "VELD-K\\MW\\DATA\\P\\MOTION.VDA"},
        {VdaSound, SystemArchive, "VELD-K\\MW\\DATA\\E\\SYSAUDIO.VDA"},
        {VdaSound, UserArchive, "VELD-K\\MW\\DATA\\P\\AUDIO.VDA"},
        {VdaLed, SystemArchive, "VELD-K\\MW\\DATA\\E\\SYSLED.VDA"},
        {VdaLed, UserArchive, "VELD-K\\MW\\DATA\\P\\LED.VDA"},
        {VdaLed, 2, ""},
        {VdaMotion, -1, ""},
    };
    // Streaming kind and type into the failure message shows which row failed.
    for (const TargetCase& c : cases)
        EXPECT_EQ(msCopyTarget(c.kind, c.type), c.target) << c.kind << " " << c.type;
}

// Only the user motion item is chosen, so the log holds just its file between the opening and
// closing lines, the older card file is overwritten, and the system motion path is never made.
TEST_F(MsCopyTest, UserMotionsReplaceTheFileOnTheCard) {
    put("card/VELD-K/MW/DATA/P/MOTION.VDA", "older motions on the card");
    settings.copy[MtnContent] = 1;
    settings.archiveKind[0] = UserArchive;
    EXPECT_EQ(copy(), MsCopyOutcome::Done);
    EXPECT_EQ(log.text(), "Copying... \r\nMOTION.VDA... \r\ndone.");
    EXPECT_EQ(read("card/VELD-K/MW/DATA/P/MOTION.VDA"), "motions");
    EXPECT_FALSE(fs::exists(folder / "card/VELD-K/MW/DATA/E/SYSMTN.VDA"));
}

// As cp makes a new file: the source's mode, less what the user's umask takes away.
TEST_F(MsCopyTest, ANewFileOnTheCardTakesTheSourcesModeUnderTheUmask) {
    // With source mode 0666 and umask 027, the new file gets 0666 & ~027 = 0640, that is owner
    // read/write and group read.
    fs::permissions(at("mtn/NETMTN.VDA"), fs::perms::owner_read | fs::perms::owner_write |
                                              fs::perms::group_read | fs::perms::group_write |
                                              fs::perms::others_read | fs::perms::others_write);
    settings.copy[MtnContent] = 1;
    settings.archiveKind[0] = UserArchive;
    // The umask is process-wide, so it is put back straight after the copy, before the checks run.
    const mode_t was = ::umask(027);
    const MsCopyOutcome outcome = copy();
    ::umask(was);
    EXPECT_EQ(outcome, MsCopyOutcome::Done);
    EXPECT_EQ(fs::status(at("card/VELD-K/MW/DATA/P/MOTION.VDA")).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// The card's archive is the source itself under a second name (written in place, it would be
// emptied before it was read): the copy leaves it whole.
TEST_F(MsCopyTest, AnArchiveThatIsItsOwnCopyStaysWhole) {
    // The card file and the source are one file under two names, so writing the target in place
    // would also empty the source.
    fs::create_hard_link(at("mtn/NETMTN.VDA"), at("card/VELD-K/MW/DATA/P/MOTION.VDA"));
    settings.copy[MtnContent] = 1;
    settings.archiveKind[0] = UserArchive;
    EXPECT_EQ(copy(), MsCopyOutcome::Done);
    EXPECT_EQ(read("card/VELD-K/MW/DATA/P/MOTION.VDA"), "motions");
    EXPECT_EQ(read("mtn/NETMTN.VDA"), "motions");
}

// Even with nothing chosen, the log gets its opening line, an empty item line and its closing
// line.
TEST_F(MsCopyTest, NoChoiceOnlyOpensAndClosesTheLog) {
    EXPECT_EQ(copy(), MsCopyOutcome::Done);
    EXPECT_EQ(log.text(), "Copying... \r\n\r\ndone.");
}

// The MWC item runs before the motion item. Its failure ends the run, so the motion archive, whose
// target here is the system path, is never written. The prompter shows the system text for a
// missing file.
TEST_F(MsCopyTest, AMissingSourceAbortsAtItsItem) {
    fs::remove(folder / "cfg/VRN-5.MWC");
    settings.copy = {1, 1, 0, 0};
    EXPECT_EQ(copy(), MsCopyOutcome::Aborted);
    EXPECT_EQ(log.text(), "Copying... \r\nMWC... Error at MWC! Aborted.");
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].text, std::strerror(ENOENT));
    EXPECT_FALSE(fs::exists(folder / "card/VELD-K/MW/DATA/E/SYSMTN.VDA"));
}

// With DATA/E gone, each case chooses one system archive. Its log shows the file name line first
// and then an error naming the kind.
TEST_F(MsCopyTest, EachAbortLineNamesItsItem) {
    fs::remove_all(folder / "card/VELD-K/MW/DATA/E");
    const struct {
        std::array<int, ContentKindCount> choices;
        const char* log;
    } cases[] = {
        {{0, 1, 0, 0}, "Copying... \r\nSYSMTN.VDA... \r\nError: Copying Motion VDA! Aborted."},
        {{0, 0, 1, 0}, "Copying... \r\nSYSAUDIO.VDA... \r\nError: Copying Audio VDA! Aborted."},
        {{0, 0, 0, 1}, "Copying... \r\nSYSLED.VDA... \r\nError: Copying LED VDA! Aborted."},
    };
    for (const auto& c : cases) {
        settings.copy = c.choices;
        EXPECT_EQ(copy(), MsCopyOutcome::Aborted);
        EXPECT_EQ(log.text(), c.log);
    }
}

// An empty drive stops the run before any item: the log has only its opening line, and the
// prompter gets one Stop message.
TEST_F(MsCopyTest, AnEmptyDriveIsRefused) {
    settings.memoryCardDrive.clear();
    settings.copy[MtnContent] = 1;
    EXPECT_EQ(copy(), MsCopyOutcome::NoDrive);
    EXPECT_EQ(log.text(), "Copying... \r\n");
    ASSERT_EQ(prompter.entries.size(), 1u);
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Stop);
}

TEST_F(MsCopyTest, TheDriveIsUsedAsStored) {
    // Upper-casing would name another folder here.
    fs::rename(folder / "card", folder / "card-sd");
    // The drive's letters are used unchanged, because a case-changed path would point to a folder
    // that does not exist.
    settings.memoryCardDrive = at("card-sd") + "/";
    settings.copy[LedContent] = 1;
    EXPECT_EQ(copy(), MsCopyOutcome::Done);
    EXPECT_EQ(read("card-sd/VELD-K/MW/DATA/E/SYSLED.VDA"), "lamps");
}
