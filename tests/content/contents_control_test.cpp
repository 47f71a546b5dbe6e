/*
 * Drives ContentsControl through its buttons and settings. Building the panel reads the stored
 * settings. Make Files compiles the configuration and writes each ticked archive into its folder.
 * MS Copy copies the made files into a card's folder tree, and applyProperty writes the dialog's
 * values back to the settings and the owner's delay. The panel is built lazily so each test can
 * store settings first, while the recording prompter and fake owner capture the messages and delay
 * changes. ContentsProperty, contentsPanelPosition and GetCMAgentID are also checked on their own.
 */
#include "content/ContentsControl.h"
#include "content/ContentsProperty.h"

#include "ContentTempFolder.h"
#include "support/FakeContentsOwner.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

using Message = RecordingPrompter::Entry;
Message stop(const std::string& text) {
    return {Message::Message, text, MessageIcon::Stop};
}

class ContentsControlTest : public ContentTempFolder {
protected:
    ContentsControl& control() {
        // This panel is built with no sound device argument.
        if (!made)
            made = std::make_unique<ContentsControl>(settings, prompter, &owner);
        return *made;
    }
    std::string value(const char* section, const char* key) const {
        const auto found = settings.values.find({section, key});
        return found == settings.values.end() ? "<none>" : found->second;
    }
    MemorySettings settings;
    RecordingPrompter prompter;
    FakeContentsOwner owner;
    std::unique_ptr<ContentsControl> made;
};

TEST_F(ContentsControlTest, FreshPanelAsksForMakeFilesAndIsDisconnected) {
    EXPECT_EQ(control().log().text(),
              "Please push \r\n[Make Files] button \r\nto make MWC information");
    EXPECT_EQ(control().statusText(), "Disconnected");
    // Nothing has been compiled, so the preview list is empty.
    EXPECT_EQ(control().contentCompiled(), 0);
    EXPECT_TRUE(control().previewItems().empty());
}

TEST_F(ContentsControlTest, WithoutSettingsEveryChoiceIsOffAndPreviewHasSoundAndLed) {
    const ContentSettings& s = control().settings();
    EXPECT_EQ(s.make, (std::array<int, 4>{}));
    EXPECT_EQ(s.send, (std::array<int, 4>{}));
    EXPECT_EQ(s.copy, (std::array<int, 4>{}));
    EXPECT_EQ(s.archiveKind, (std::array<int, 3>{}));
    EXPECT_EQ(s.autoload, 0);
    EXPECT_EQ(s.autoplay, 0);
    // The preview box is the one choice that defaults to on.
    EXPECT_EQ(s.previewWithSoundAndLed, 1);
    EXPECT_EQ(s.configurationPath, "");
    EXPECT_FALSE(control().makeFilesEnabled());
    EXPECT_FALSE(control().msCopyEnabled());
    // The all-zero address is shown as it is.
    EXPECT_EQ(control().GetIPAddress(), "0.0.0.0");
    // Reading the defaults writes nothing back to the settings.
    EXPECT_TRUE(settings.values.empty());
}

TEST_F(ContentsControlTest, StoredSettingsAreReadOnceAndAddressTakesLowEightBits) {
    settings.setInt("4000MAKE", "LED", 1);
    settings.setInt("4000MSCOPY", "Sound", 1);
    // 192 + 256 keeps only its low eight bits, 192.
    settings.setInt("4000NET", "IPAddress0", 192 + 256);
    settings.setInt("4000NET", "IPAddress3", 5);
    settings.setString("4000FILE", "MWC", "/c/mwc.cfg");
    settings.setInt("4000VDATYPE", "LED", 1);
    EXPECT_TRUE(control().makeFilesEnabled());
    EXPECT_TRUE(control().msCopyEnabled());
    EXPECT_EQ(control().GetIPAddress(), "192.0.0.5");
    EXPECT_EQ(control().settings().configurationPath, "/c/mwc.cfg");
    // The LED archive kind is stored at index 2.
    EXPECT_EQ(control().settings().archiveKind[2], 1);
}

TEST_F(ContentsControlTest, MakeFilesWithOnlyTheMwcChoiceCompilesAndWritesItsLog) {
    // Two entries, IDs 9 and 10, each with no command lines.
    const std::string config = put("mwc.cfg", "#MWC 1.0\n2 0\n9 0\n10 0\n");
    put("NETMTN.VDA", "old");
    settings.setInt("4000MAKE", "MWC", 1);
    settings.setString("4000FILE", "MWC", config);
    settings.setString("4000FILE", "Mtn", folder.string());
    int logShown = 0;
    // The hook counts how often the log reports a change.
    control().log().changed = [&logShown] { ++logShown; };

    control().OnMakeFilesButton();

    EXPECT_EQ(control().log().text(), "Making...\r\nVRN-5.MWC...\r\n\r\ndone.");
    // The whole make run reports one change, once its text is complete.
    EXPECT_EQ(logShown, 1);
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_EQ(control().contentCompiled(), 1);
    // The preview list shows 10 before 9.
    EXPECT_EQ(control().previewItems(), (std::vector<std::string>{"10", "9"}));
    EXPECT_TRUE(fs::exists(folder / "VRN-5.MWC"));
    // Only the MWC choice is ticked, so the archive in the folder is left untouched.
    EXPECT_EQ(read("NETMTN.VDA"), "old"); // no archive without its choice
}

TEST_F(ContentsControlTest, MakeFilesWritesEachTickedArchiveIntoItsFolder) {
    put("mtn/a.mtn", std::string(10, 'a'));
    put("mtn/b.mtn", std::string(20, 'b'));
    put("sound/x.wav", "RIFF");
    put("sound/x.mid", "MThd");
    put("led/eyes.led", "eyes");
    for (const char* kind : {"Mtn", "Sound", "LED"})
        settings.setInt("4000MAKE", kind, 1);
    settings.setString("4000FILE", "Mtn", at("mtn"));
    settings.setString("4000FILE", "Sound", at("sound"));
    settings.setString("4000FILE", "LED", at("led"));

    control().OnMakeFilesButton();

    EXPECT_EQ(control().log().text(),
              "Making...\r\nnetmtn.vda... netaudio.vda... netled.vda... \r\ndone.");
    EXPECT_TRUE(prompter.entries.empty());
    // Two motions: 64 + 2 x 144 bytes of header and entries, then 10 + 20 bytes of data.
    const std::string motions = read("mtn/NETMTN.VDA");
    EXPECT_EQ(motions.size(), 382u);
    EXPECT_EQ(motions.substr(0, 4), "VDAR");
    EXPECT_EQ(motions.substr(352), std::string(10, 'a') + std::string(20, 'b'));
    // Two sounds give two 144-byte entries after the 64-byte header, followed by 4 + 4 bytes of
    // data.
    EXPECT_EQ(read("sound/NETAUDIO.VDA").size(), 64u + 2 * 144 + 8);
    // One LED file gives 64 + 144 bytes, followed by its 4 bytes.
    EXPECT_EQ(read("led/NETLED.VDA").size(), 64u + 144 + 4);
    EXPECT_EQ(control().contentCompiled(), 0); // the MWC choice is off
}

TEST_F(ContentsControlTest, MakeFilesEndsAtAFailedCompileWithoutMakingAnArchive) {
    for (const char* kind : {"MWC", "Mtn", "Sound", "LED"})
        settings.setInt("4000MAKE", kind, 1);
    put("mtn/a.mtn", std::string(10, 'a'));
    settings.setString("4000FILE", "MWC", "/nonexistent/mwc.cfg");
    settings.setString("4000FILE", "Mtn", at("mtn"));

    // The MWC compile runs first and fails, so the ticked archives are never attempted.
    control().OnMakeFilesButton();

    EXPECT_EQ(control().log().text(),
              "Making...\r\nVRN-5.MWC...\r\nerror: Can't open mwc.cfg file:/nonexistent/mwc.cfg\r\n"
              "VRN-5.MWC was not made, nor the archives.");
    EXPECT_EQ(prompter.entries,
              (std::vector<Message>{stop("error: Can't open mwc.cfg file:/nonexistent/mwc.cfg ")}));
    EXPECT_FALSE(fs::exists(folder / "mtn/NETMTN.VDA"));
    // Nothing was compiled: the preview has no tables to work on.
    EXPECT_EQ(control().contentCompiled(), 0);
}

TEST_F(ContentsControlTest, MakeFilesGoesOnAfterFailedArchivesAndSaysWhichWereNotMade) {
    for (const char* kind : {"Mtn", "Sound", "LED"})
        settings.setInt("4000MAKE", kind, 1);
    put("led/eyes.led", "eyes");
    settings.setString("4000FILE", "Mtn", at("no-such-folder"));
    // The folder can be listed, but it holds no sound file.
    settings.setString("4000FILE", "Sound", folder.string()); // holds no sound
    settings.setString("4000FILE", "LED", at("led"));

    // A failed archive does not stop the run; the LED archive is still made.
    control().OnMakeFilesButton();

    EXPECT_EQ(control().log().text(), "Making...\r\nnetmtn.vda... not made; netaudio.vda... not "
                                      "made; netled.vda... \r\nNot every file was made.");
    EXPECT_EQ(prompter.entries,
              (std::vector<Message>{stop("NO file for making VDA"), stop(" No File for Vda")}));
    EXPECT_EQ(read("led/NETLED.VDA").size(), 64u + 144 + 4);
}

// A card with the robot's folder tree, and the archives "Make Files" left in the folders.
class ContentsMsCopyTest : public ContentsControlTest {
protected:
    // Builds the card's folders and places the made MWC and the three archives where Make Files
    // leaves them, with all four copy choices ticked.
    void SetUp() override {
        ContentsControlTest::SetUp();
        for (const char* tree :
             {"card/VELD-K/MW/CONF", "card/VELD-K/MW/DATA/E", "card/VELD-K/MW/DATA/P"})
            fs::create_directories(folder / tree);
        settings.setString("4000FILE", "MWC", put("cfg/mwc.cfg", "#MWC 1.0\n"));
        put("cfg/VRN-5.MWC", "compiled");
        settings.setString("4000FILE", "Mtn", at("mtn"));
        put("mtn/NETMTN.VDA", "motions");
        settings.setString("4000FILE", "Sound", at("sound"));
        put("sound/NETAUDIO.VDA", "sounds");
        settings.setString("4000FILE", "LED", at("led"));
        put("led/NETLED.VDA", "lamps");
        // The drive setting ends in a slash.
        settings.setString("4000FILE", "MSDrive", at("card") + "/");
        for (const char* kind : {"MWC", "Mtn", "Sound", "LED"})
            settings.setInt("4000MSCOPY", kind, 1);
    }
};

TEST_F(ContentsMsCopyTest, EveryChoiceLandsAtItsPlaceOnTheCard) {
    settings.setInt("4000VDATYPE", "Mtn", UserArchive);
    settings.setInt("4000VDATYPE", "LED", UserArchive);
    EXPECT_TRUE(control().msCopyEnabled());
    // Each archive is written under its card name: a user motion as MOTION.VDA in DATA/P, a system
    // sound as SYSAUDIO.VDA in DATA/E, and a user LED as LED.VDA in DATA/P.
    EXPECT_EQ(control().OnMsCopyButton(), MsCopyOutcome::Done);
    EXPECT_EQ(control().log().text(),
              "Copying... \r\nMWC... MOTION.VDA... SYSAUDIO.VDA... LED.VDA... \r\ndone.");
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_EQ(read("card/VELD-K/MW/CONF/VRN-5.MWC"), "compiled");
    EXPECT_EQ(read("card/VELD-K/MW/DATA/P/MOTION.VDA"), "motions");
    EXPECT_EQ(read("card/VELD-K/MW/DATA/E/SYSAUDIO.VDA"), "sounds");
    EXPECT_EQ(read("card/VELD-K/MW/DATA/P/LED.VDA"), "lamps");
}

TEST_F(ContentsMsCopyTest, AMissingCardFolderAbortsWithTheSystemText) {
    // With the archive kinds left as system, the motion copy is the first step to fail once DATA/E
    // is gone.
    fs::remove_all(folder / "card/VELD-K/MW/DATA/E");
    EXPECT_EQ(control().OnMsCopyButton(), MsCopyOutcome::Aborted);
    EXPECT_EQ(control().log().text(),
              "Copying... \r\nMWC... SYSMTN.VDA... \r\nError: Copying Motion VDA! Aborted.");
    // The prompter shows the system's text for the missing folder.
    EXPECT_EQ(prompter.entries, std::vector<Message>{stop(std::strerror(ENOENT))});
    EXPECT_EQ(read("card/VELD-K/MW/CONF/VRN-5.MWC"), "compiled");
    EXPECT_FALSE(fs::exists(folder / "card/VELD-K/MW/DATA/P/AUDIO.VDA"));
}

TEST_F(ContentsMsCopyTest, AnUnknownArchiveKindGivesItsMessageAndNoDone) {
    // Kind 2 is neither system nor user.
    settings.setInt("4000VDATYPE", "LED", 2);
    EXPECT_EQ(control().OnMsCopyButton(), MsCopyOutcome::UnknownKind);
    // The run stops at the LED step: no LED line and no "done".
    EXPECT_EQ(control().log().text(), "Copying... \r\nMWC... SYSMTN.VDA... SYSAUDIO.VDA... ");
    EXPECT_EQ(prompter.entries, std::vector<Message>{stop("Unknown Led VDA Type")});
}

TEST_F(ContentsControlTest, UnknownAgentIsReportedWithTheStopIconAndGivesZero) {
    EXPECT_EQ(control().GetCMAgentID("cmagentLIVELIGHT"), 0x3003u);
    EXPECT_TRUE(prompter.entries.empty());
    // An unknown agent gives 0 and one stop message with a trailing space.
    EXPECT_EQ(control().GetCMAgentID("cmagentNOBODY"), 0u);
    EXPECT_EQ(prompter.entries, (std::vector<RecordingPrompter::Entry>{
                                    {RecordingPrompter::Entry::Message,
                                     "Unknown CMAgentID: cmagentNOBODY ", MessageIcon::Stop}}));
}

TEST_F(ContentsControlTest, PreviewBoxWritesOnlyItsOwnKey) {
    control().setPreviewWithSoundAndLed(false);
    EXPECT_EQ(value("4000PREVIEW", "SoundAndLED"), "0");
    // Only this one key is written.
    EXPECT_EQ(settings.values.size(), 1u);
}

TEST_F(ContentsControlTest, PropertyOkTakesEveryValueWritesTheSettingsAndTheMidiDelay) {
    owner.delay = 120;
    // The fields start from the current settings and the owner's delay.
    ContentsPropertyFields fields = control().propertyFields();
    EXPECT_EQ(fields.midiDelay, 120);
    fields.settings.address = {192, 168, 0, 5};
    fields.settings.make[SoundContent] = 1;
    fields.settings.send[MwcContent] = 1;
    fields.settings.copy[LedContent] = 1;
    fields.settings.archiveKind[1] = 1;
    fields.settings.configurationPath = "/c/mwc.cfg";
    fields.settings.ledFolder = "/c/led";
    fields.settings.memoryCardDrive = "/media/card/";
    fields.settings.autoload = 1;
    fields.settings.autoplay = 1;
    fields.midiDelay = 300;

    control().applyProperty(fields);

    EXPECT_EQ(control().GetIPAddress(), "192.168.0.5");
    EXPECT_EQ(owner.delay, 300);
    EXPECT_EQ(value("4000NET", "IPAddress0"), "192");
    EXPECT_EQ(value("4000NET", "IPAddress1"), "168");
    EXPECT_EQ(value("4000NET", "IPAddress2"), "0");
    EXPECT_EQ(value("4000NET", "IPAddress3"), "5");
    EXPECT_EQ(value("4000MAKE", "Sound"), "1");
    EXPECT_EQ(value("4000MAKE", "MWC"), "0");
    EXPECT_EQ(value("4000SEND", "MWC"), "1");
    EXPECT_EQ(value("4000MSCOPY", "LED"), "1");
    EXPECT_EQ(value("4000VDATYPE", "Sound"), "1");
    EXPECT_EQ(value("4000VDATYPE", "Mtn"), "0");
    EXPECT_EQ(value("4000FILE", "MWC"), "/c/mwc.cfg");
    EXPECT_EQ(value("4000FILE", "LED"), "/c/led");
    // A folder left empty in the fields is still written, as an empty string.
    EXPECT_EQ(value("4000FILE", "Mtn"), "");
    EXPECT_EQ(value("4000FILE", "MSDrive"), "/media/card/");
    EXPECT_EQ(value("4000PREVIEW", "AutoloadKfm"), "1");
    EXPECT_EQ(value("4000PREVIEW", "AutoplayMWCID"), "1");
    // The check box's key and the view's delay are not the property's to write.
    EXPECT_EQ(value("4000PREVIEW", "SoundAndLED"), "<none>");
    // 4 make, 4 send, 5 file, 4 address, 4 copy, 3 archive kinds, 2 preview.
    EXPECT_EQ(settings.values.size(), 26u);
    // Both buttons follow the new choices right away: Sound make and LED copy are ticked.
    EXPECT_TRUE(control().makeFilesEnabled());
    EXPECT_TRUE(control().msCopyEnabled());
}

TEST_F(ContentsControlTest, DroppedFilesShowInTheLogAndChooseTheClipboardLines) {
    owner.kfm = "/m/kfm/walk.kfm";
    // With nothing dropped, the clipboard holds only the motion line; "walk.kfm" becomes "a_walk".
    EXPECT_EQ(control().mwcClipboardText(),
              "#MWC 1.0\r\n1 1\r\n9000 1\r\ncmagentMOTIONPERFORMER a_walk 1 1 0x0 0x0 0\r\n");
    control().SetDroppedLed("/m/led/eyes.led");
    EXPECT_EQ(control().log().text(), "LED   : eyes.led\r\n");
    // A dropped .led file fills five slots.
    EXPECT_EQ(control().ledSlots().size(), 5u);
    control().SetDroppedSound("/m/wav/bark.wav");
    // The sound line comes first in the log, though the LED file was dropped first.
    EXPECT_EQ(control().log().text(), "Sound : bark.wav\r\nLED   : eyes.led\r\n");
    // The dropped .led gives two clipboard lines, FACELIGHT and BACKLIGHT, each using the file's
    // stem.
    EXPECT_EQ(control().mwcClipboardText(), "#MWC 1.0\r\n1 4\r\n9000 4\r\n"
                                            "cmagentMOTIONPERFORMER a_walk 1 1 0x0 0x0 0\r\n"
                                            "cmagentSOUNDPERFORMER bark 1 1 0x0 0x0 0\r\n"
                                            "cmagentFACELIGHT eyes 1 1 0x0 0x0 0\r\n"
                                            "cmagentBACKLIGHT eyes 1 1 0x0 0x0 0\r\n");
}

TEST_F(ContentsControlTest, TheMidiDropSwitchReplacesTheLogWithTheNewTarget) {
    int shown = 0;
    control().log().changed = [&shown] { ++shown; };
    // Each call replaces the whole log text and reports one change.
    control().ShowMidiDropTarget(true);
    EXPECT_EQ(control().log().text(), "Dropped .mid File For LED Data");
    control().ShowMidiDropTarget(false);
    EXPECT_EQ(control().log().text(), "Dropped .mid File For Sound Data");
    EXPECT_EQ(shown, 2);
}

TEST(ContentsPanelPosition, FirstPlacementAndEveryLaterOne) {
    const ScreenRect view{100, 50, 640, 480};
    // The first placement and every later one give different points for the same view rectangle.
    EXPECT_EQ(contentsPanelPosition(view, true), (ScreenPoint{735, 966}));
    EXPECT_EQ(contentsPanelPosition(view, false), (ScreenPoint{305, 576}));
}

// Builds dialog fields with the Sound copy box, the Sound archive kind set to user, and the two
// autoload settings.
ContentsPropertyFields fieldsWith(int copySound, int autoload, int autoplay) {
    ContentsPropertyFields fields;
    fields.settings.copy[SoundContent] = copySound;
    fields.settings.archiveKind[1] = UserArchive;
    fields.settings.autoload = autoload;
    fields.settings.autoplay = autoplay;
    return fields;
}

TEST(ContentsProperty, ArchiveKindFollowsTheGroupsCopyBoxAndKeepsItsValue) {
    ContentsProperty property(fieldsWith(1, 0, 0));
    EXPECT_TRUE(property.archiveKindEnabled(SoundContent));
    EXPECT_FALSE(property.archiveKindEnabled(MtnContent));
    EXPECT_FALSE(property.archiveKindEnabled(LedContent));
    property.settings().copy[SoundContent] = 0;
    EXPECT_FALSE(property.archiveKindEnabled(SoundContent));
    // Clearing the copy box disables the kind but keeps its stored value.
    EXPECT_EQ(property.fields().settings.archiveKind[1], UserArchive);
}

TEST(ContentsProperty, AutoplayOnlyWhileAutoloadIsTicked) {
    // A stored autoplay without autoload is cleared when the dialog opens.
    EXPECT_EQ(ContentsProperty(fieldsWith(0, 0, 1)).fields().settings.autoplay, 0);
    ContentsProperty property(fieldsWith(0, 0, 0));
    EXPECT_FALSE(property.autoplayEnabled());
    // Refused while autoload is unticked.
    property.setAutoplay(true);
    EXPECT_EQ(property.fields().settings.autoplay, 0);
    property.setAutoload(true);
    property.setAutoplay(true);
    EXPECT_EQ(property.fields().settings.autoplay, 1);
    // Unticking autoload also clears autoplay.
    property.setAutoload(false);
    EXPECT_EQ(property.fields().settings.autoplay, 0);
    EXPECT_FALSE(property.autoplayEnabled());
}

TEST(ContentsProperty, MidiDelayTakesLeadingDigitsAndIsCheckedOnOk) {
    ContentsProperty property({});
    // Only the leading digits are taken: "250ms" gives 250, and text with no leading digit gives
    // 0.
    property.midiDelayTextChanged("250ms");
    EXPECT_EQ(property.fields().midiDelay, 250);
    property.midiDelayTextChanged("x1");
    EXPECT_EQ(property.fields().midiDelay, 0);
    EXPECT_EQ(ContentsProperty::midiDelayRefusal("10000"), std::nullopt);
    // Whitespace around the number is accepted, and the range is 0 to 10000 inclusive.
    EXPECT_EQ(ContentsProperty::midiDelayRefusal(" 0 "), std::nullopt);
    EXPECT_EQ(ContentsProperty::midiDelayRefusal("10001"),
              "Please enter an integer between 0 and 10000.");
    // "-1" is read as an integer, so it gets the range message rather than the integer message.
    EXPECT_EQ(ContentsProperty::midiDelayRefusal("-1"),
              "Please enter an integer between 0 and 10000.");
    EXPECT_EQ(ContentsProperty::midiDelayRefusal("abc"), "Please enter an integer.");
}

TEST(ContentsProperty, ConfigurationFileStartsInItsFolderAndCancelChangesNothing) {
    ContentsPropertyFields fields;
    fields.settings.configurationPath = "/c/content/mwc.cfg";
    ContentsProperty property(fields);
    RecordingPrompter prompter;
    // The prompter has no file to return, so the dialog counts as cancelled and the path stays as
    // it was.
    EXPECT_FALSE(property.chooseConfiguration(prompter));
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].filter, "MWC CFG Files (*.cfg)|*.cfg|All Files (*.*)|*.*||");
    // The dialog starts in the current file's parent folder.
    EXPECT_EQ(prompter.fileDialogs[0].startFolder, "/c/content");
    EXPECT_FALSE(prompter.fileDialogs[0].save);
    EXPECT_EQ(property.fields().settings.configurationPath, "/c/content/mwc.cfg");
    prompter.files.push_back("/d/other.cfg");
    EXPECT_TRUE(property.chooseConfiguration(prompter));
    EXPECT_EQ(property.fields().settings.configurationPath, "/d/other.cfg");
}

TEST(ContentsProperty, FolderBrowsersHaveTheirTitlesAndStartAtTheCurrentFolder) {
    ContentsPropertyFields fields;
    fields.settings.soundFolder = "/c/wav";
    ContentsProperty property(fields);
    RecordingPrompter prompter;
    // The browsers take these answers in order; the empty first answer cancels the Sound browser.
    prompter.folders = {std::nullopt, std::string("/c/mtn"), std::string("/c/led")};
    EXPECT_FALSE(property.chooseFolder(SoundContent, prompter));
    EXPECT_TRUE(property.chooseFolder(MtnContent, prompter));
    EXPECT_TRUE(property.chooseFolder(LedContent, prompter));
    // The browser titles are kept among the prompter's entries, not in its texts.
    EXPECT_EQ(prompter.texts().size(), 0u);
    EXPECT_EQ(prompter.entries[0].text, "Set Sound Folder");
    EXPECT_EQ(prompter.entries[1].text, "Set Mtn Folder");
    EXPECT_EQ(prompter.entries[2].text, "Set LED Folder");
    // The Sound browser starts at the current sound folder.
    EXPECT_EQ(prompter.folderStarts[0], "/c/wav");
    const ContentSettings& s = property.fields().settings;
    // The cancelled browser leaves its folder unchanged.
    EXPECT_EQ(s.soundFolder, "/c/wav");
    EXPECT_EQ(s.mtnFolder, "/c/mtn");
    EXPECT_EQ(s.ledFolder, "/c/led");
}

} // namespace
