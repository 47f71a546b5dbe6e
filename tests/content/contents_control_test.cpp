#include "content/ContentsControl.h"
#include "content/ContentsProperty.h"

#include "platform/AtomicFile.h"
#include "support/FakeContentsOwner.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

class ContentsControlTest : public testing::Test {
protected:
    ContentsControl& control() {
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
    EXPECT_EQ(control().logText(),
              "Please push \r\n[Make Files] button \r\nto make MWC information");
    EXPECT_EQ(control().statusText(), "Disconnected");
    EXPECT_EQ(control().contentCompiled(), 0);
    EXPECT_TRUE(control().previewItems().empty());
}

TEST_F(ContentsControlTest, WithoutSettingsEveryChoiceIsOffAndPreviewHasSoundAndLed) {
    const ContentsSettings& s = control().settings();
    EXPECT_EQ(s.make, (std::array<int, 4>{}));
    EXPECT_EQ(s.send, (std::array<int, 4>{}));
    EXPECT_EQ(s.copy, (std::array<int, 4>{}));
    EXPECT_EQ(s.archiveKind, (std::array<int, 3>{}));
    EXPECT_EQ(s.autoload, 0);
    EXPECT_EQ(s.autoplay, 0);
    EXPECT_EQ(s.previewWithSoundAndLed, 1);
    EXPECT_EQ(s.configurationPath, "");
    EXPECT_FALSE(control().makeFilesEnabled());
    EXPECT_FALSE(control().msCopyEnabled());
    // The all-zero address is shown as it is.
    EXPECT_EQ(control().GetIPAddress(), "0.0.0.0");
    EXPECT_TRUE(settings.values.empty());
}

TEST_F(ContentsControlTest, StoredSettingsAreReadOnceAndAddressTakesLowEightBits) {
    settings.setInt("4000MAKE", "LED", 1);
    settings.setInt("4000MSCOPY", "Sound", 1);
    settings.setInt("4000NET", "IPAddress0", 192 + 256);
    settings.setInt("4000NET", "IPAddress3", 5);
    settings.setString("4000FILE", "MWC", "/c/mwc.cfg");
    settings.setInt("4000VDATYPE", "LED", 1);
    EXPECT_TRUE(control().makeFilesEnabled());
    EXPECT_TRUE(control().msCopyEnabled());
    EXPECT_EQ(control().GetIPAddress(), "192.0.0.5");
    EXPECT_EQ(control().settings().configurationPath, "/c/mwc.cfg");
    EXPECT_EQ(control().settings().archiveKind[2], 1);
}

TEST_F(ContentsControlTest, MakeFilesWithOnlyTheMwcChoiceCompilesAndWritesItsLog) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("contents_make_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string config = (folder / "mwc.cfg").string();
    ASSERT_TRUE(writeFileWhole(config, "#MWC 1.0\n2 0\n9 0\n10 0\n"));
    settings.setInt("4000MAKE", "MWC", 1);
    settings.setString("4000FILE", "MWC", config);
    std::vector<int> archives;
    control().makeVda = [&archives](int kind, std::string&) { archives.push_back(kind); };
    int logShown = 0;
    control().logChanged = [&logShown] { ++logShown; };

    control().OnMakeFilesButton();

    EXPECT_EQ(control().logText(), "Making...\r\nVRN-5.MWC...\r\n\r\ndone.");
    EXPECT_EQ(logShown, 1);
    EXPECT_TRUE(archives.empty());
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_EQ(control().contentCompiled(), 1);
    EXPECT_EQ(control().previewItems(), (std::vector<std::string>{"10", "9"}));
    EXPECT_TRUE(std::filesystem::exists(folder / "VRN-5.MWC"));
    std::filesystem::remove_all(folder);
}

TEST_F(ContentsControlTest, MakeFilesOfEveryKindNamesEachArchiveAndGoesOnAfterAFailedCompile) {
    for (const char* kind : {"MWC", "Mtn", "Sound", "LED"})
        settings.setInt("4000MAKE", kind, 1);
    settings.setString("4000FILE", "MWC", "/nonexistent/mwc.cfg");
    std::vector<int> archives;
    control().makeVda = [&archives](int kind, std::string&) { archives.push_back(kind); };

    control().OnMakeFilesButton();

    EXPECT_EQ(control().logText(), "Making...\r\nVRN-5.MWC...\r\n"
                                   "netmtn.vda... netaudio.vda... netled.vda... \r\ndone.");
    EXPECT_EQ(archives, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(prompter.entries,
              (std::vector<RecordingPrompter::Entry>{
                  {RecordingPrompter::Entry::Message,
                   "error: Can't open mwc.cfg file:/nonexistent/mwc.cfg ", MessageIcon::Stop}}));
    // A failed compilation still counts as compiled.
    EXPECT_EQ(control().contentCompiled(), 1);
}

TEST_F(ContentsControlTest, UnknownAgentIsReportedWithTheStopIconAndGivesZero) {
    EXPECT_EQ(control().GetCMAgentID("cmagentLIVELIGHT"), 0x3003u);
    EXPECT_TRUE(prompter.entries.empty());
    EXPECT_EQ(control().GetCMAgentID("cmagentNOBODY"), 0u);
    EXPECT_EQ(prompter.entries, (std::vector<RecordingPrompter::Entry>{
                                    {RecordingPrompter::Entry::Message,
                                     "Unknown CMAgentID: cmagentNOBODY ", MessageIcon::Stop}}));
}

TEST_F(ContentsControlTest, PreviewBoxWritesOnlyItsOwnKey) {
    control().setPreviewWithSoundAndLed(false);
    EXPECT_EQ(value("4000PREVIEW", "SoundAndLED"), "0");
    EXPECT_EQ(settings.values.size(), 1u);
}

TEST_F(ContentsControlTest, PropertyOkTakesEveryValueWritesTheSettingsAndTheMidiDelay) {
    owner.delay = 120;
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
    EXPECT_EQ(value("4000FILE", "Mtn"), "");
    EXPECT_EQ(value("4000FILE", "MSDrive"), "/media/card/");
    EXPECT_EQ(value("4000PREVIEW", "AutoloadKfm"), "1");
    EXPECT_EQ(value("4000PREVIEW", "AutoplayMWCID"), "1");
    // The check box's key and the view's delay are not the property's to write.
    EXPECT_EQ(value("4000PREVIEW", "SoundAndLED"), "<none>");
    // 4 make, 4 send, 5 file, 4 address, 4 copy, 3 archive kinds, 2 preview.
    EXPECT_EQ(settings.values.size(), 26u);
    EXPECT_TRUE(control().makeFilesEnabled());
    EXPECT_TRUE(control().msCopyEnabled());
}

TEST_F(ContentsControlTest, DroppedFilesShowInTheLogAndChooseTheClipboardLines) {
    owner.kfm = "/m/kfm/walk.kfm";
    EXPECT_EQ(control().mwcClipboardText(),
              "#MWC 1.0\r\n1 1\r\n9000 1\r\ncmagentMOTIONPERFORMER a_walk 1 1 0x0 0x0 0\r\n");
    control().SetDroppedLed("/m/led/eyes.led");
    EXPECT_EQ(control().logText(), "LED   : eyes.led\r\n");
    EXPECT_EQ(control().ledSlots().size(), 5u);
    control().SetDroppedSound("/m/wav/bark.wav");
    EXPECT_EQ(control().logText(), "Sound : bark.wav\r\nLED   : eyes.led\r\n");
    EXPECT_EQ(control().mwcClipboardText(), "#MWC 1.0\r\n1 4\r\n9000 4\r\n"
                                            "cmagentMOTIONPERFORMER a_walk 1 1 0x0 0x0 0\r\n"
                                            "cmagentSOUNDPERFORMER bark 1 1 0x0 0x0 0\r\n"
                                            "cmagentFACELIGHT eyes 1 1 0x0 0x0 0\r\n"
                                            "cmagentBACKLIGHT eyes 1 1 0x0 0x0 0\r\n");
}

TEST_F(ContentsControlTest, TheMidiDropSwitchReplacesTheLogWithTheNewTarget) {
    int shown = 0;
    control().logChanged = [&shown] { ++shown; };
    control().ShowMidiDropTarget(true);
    EXPECT_EQ(control().logText(), "Dropped .mid File For LED Data");
    control().ShowMidiDropTarget(false);
    EXPECT_EQ(control().logText(), "Dropped .mid File For Sound Data");
    EXPECT_EQ(shown, 2);
}

TEST(ContentsPanelPosition, FirstPlacementAndEveryLaterOne) {
    const ScreenRect view{100, 50, 740, 530};
    EXPECT_EQ(contentsPanelPosition(view, true), (ScreenPoint{735, 966}));
    EXPECT_EQ(contentsPanelPosition(view, false), (ScreenPoint{305, 576}));
}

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
    EXPECT_EQ(property.fields().settings.archiveKind[1], UserArchive);
}

TEST(ContentsProperty, AutoplayOnlyWhileAutoloadIsTicked) {
    // A stored autoplay without autoload is cleared when the dialog opens.
    EXPECT_EQ(ContentsProperty(fieldsWith(0, 0, 1)).fields().settings.autoplay, 0);
    ContentsProperty property(fieldsWith(0, 0, 0));
    EXPECT_FALSE(property.autoplayEnabled());
    property.setAutoplay(true);
    EXPECT_EQ(property.fields().settings.autoplay, 0);
    property.setAutoload(true);
    property.setAutoplay(true);
    EXPECT_EQ(property.fields().settings.autoplay, 1);
    property.setAutoload(false);
    EXPECT_EQ(property.fields().settings.autoplay, 0);
    EXPECT_FALSE(property.autoplayEnabled());
}

TEST(ContentsProperty, MidiDelayTakesLeadingDigitsAndIsCheckedOnOk) {
    ContentsProperty property({});
    property.midiDelayTextChanged("250ms");
    EXPECT_EQ(property.fields().midiDelay, 250);
    property.midiDelayTextChanged("x1");
    EXPECT_EQ(property.fields().midiDelay, 0);
    EXPECT_EQ(ContentsProperty::midiDelayRefusal("10000"), std::nullopt);
    EXPECT_EQ(ContentsProperty::midiDelayRefusal(" 0 "), std::nullopt);
    EXPECT_EQ(ContentsProperty::midiDelayRefusal("10001"),
              "Please enter an integer between 0 and 10000.");
    EXPECT_EQ(ContentsProperty::midiDelayRefusal("-1"),
              "Please enter an integer between 0 and 10000.");
    EXPECT_EQ(ContentsProperty::midiDelayRefusal("abc"), "Please enter an integer.");
}

TEST(ContentsProperty, ConfigurationFileStartsInItsFolderAndCancelChangesNothing) {
    ContentsPropertyFields fields;
    fields.settings.configurationPath = "/c/content/mwc.cfg";
    ContentsProperty property(fields);
    RecordingPrompter prompter;
    EXPECT_FALSE(property.chooseConfiguration(prompter));
    ASSERT_EQ(prompter.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter.fileDialogs[0].filter, "MWC CFG Files (*.cfg)|*.cfg|All Files (*.*)|*.*||");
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
    prompter.folders = {std::nullopt, std::string("/c/mtn"), std::string("/c/led")};
    EXPECT_FALSE(property.chooseFolder(SoundContent, prompter));
    EXPECT_TRUE(property.chooseFolder(MtnContent, prompter));
    EXPECT_TRUE(property.chooseFolder(LedContent, prompter));
    EXPECT_EQ(prompter.texts().size(), 0u);
    EXPECT_EQ(prompter.entries[0].text, "Set Sound Folder");
    EXPECT_EQ(prompter.entries[1].text, "Set Mtn Folder");
    EXPECT_EQ(prompter.entries[2].text, "Set LED Folder");
    EXPECT_EQ(prompter.folderStarts[0], "/c/wav");
    const ContentsSettings& s = property.fields().settings;
    EXPECT_EQ(s.soundFolder, "/c/wav");
    EXPECT_EQ(s.mtnFolder, "/c/mtn");
    EXPECT_EQ(s.ledFolder, "/c/led");
}

} // namespace
