/*
 * Tests the content panel's preview path. A configuration is compiled through Make Files.
 * PreviewMwcid then takes content ID 7's commands, searches the Sound, LED and Mtn folders for the
 * named files, logs what it found, and hands the sound, LED slots and keyframe motion to the
 * preview. The fixture stores its folder settings before the panel is first built and records what
 * reaches the prompter, the owner and the sound device, so each test checks those records.
 * PreviewSound and FindFileInFolder are also driven on their own: the first with a device made to
 * fail at one chosen step, the second on folder trees built in the temp folder.
 */
#include "content/ContentsControl.h"
#include "content/FolderSearch.h"
#include "content/PreviewSound.h"

#include "ContentTempFolder.h"
#include "LedMidi.h"
#include "model/Timelines.h"
#include "support/FakeContentsOwner.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/RecordingSoundDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Message = RecordingPrompter::Entry;
using Step = RecordingSoundDevice::Step;
using Texts = std::vector<std::string>;

// Builds the entry the recording prompter keeps for a message box with the stop icon, so that
// whole entry lists can be compared at once.
Message stop(const std::string& text) {
    return {Message::Message, text, MessageIcon::Stop};
}
// Same as stop, but with the warning icon, which is the icon every PreviewSound report in these
// tests carries.
Message warning(const std::string& text) {
    return {Message::Message, text, MessageIcon::Warning};
}

// One command line of a configuration: agent, file name, p1, then p2 to p5 as 1 0x0 0x0 0.
std::string command(const std::string& agent, const std::string& file, int p1 = 1) {
    return agent + " " + file + " " + std::to_string(p1) + " 1 0x0 0x0 0\n";
}

// Gives each test a temp folder with mtn, sound and led subfolders, and the settings that point
// the panel at them.
class ContentPreviewTest : public ContentTempFolder {
protected:
    void SetUp() override {
        // LedTimeline is a global table rather than a member, so it is cleared before each test
        // and again after it. Without this, a pattern loaded by one test would still be lit in the
        // next.
        LedTimeline.fill(0);
        settings.setString("4000FILE", "Mtn", at("mtn"));
        settings.setString("4000FILE", "Sound", at("sound"));
        settings.setString("4000FILE", "LED", at("led"));
        // The folders are created empty so that a search lists them and finds nothing, rather than
        // failing to list them and adding "NO file in Selected Folder" to the prompter.
        for (const char* sub : {"mtn", "sound", "led"})
            fs::create_directories(folder / sub);
    }
    // Clears the global LED table again so that no later test, in any suite, sees lamps lit here.
    void TearDown() override { LedTimeline.fill(0); }

    // Compiles a configuration of one entry, content ID 7, with these command lines.
    ContentsControl& compiled(const std::vector<std::string>& lines) {
        // For two lines the header reads "#MWC 1.0\n1 2\n7 2\n". The count after the leading 1 and
        // after ID 7 is the number of command lines, and the lines follow unchanged.
        std::string text = "#MWC 1.0\n1 " + std::to_string(lines.size()) + "\n7 " +
                           std::to_string(lines.size()) + "\n";
        for (const std::string& line : lines)
            text += line;
        settings.setInt("4000MAKE", "MWC", 1);
        settings.setString("4000FILE", "MWC", put("cfg/mwc.cfg", text));
        // The MWC choice and the configuration path are stored before control() first builds the
        // panel, because the panel reads its settings when it is built.
        control().OnMakeFilesButton();
        // Anything the compile reported is dropped, so each test's prompter checks see only what
        // the preview says.
        prompter.clear();
        return control();
    }
    ContentsControl& control() {
        // The panel is built lazily so that SetUp and the test body can store settings before the
        // constructor reads them.
        if (!made)
            made = std::make_unique<ContentsControl>(settings, prompter, &owner, &device);
        return *made;
    }

    MemorySettings settings;
    RecordingPrompter prompter;
    FakeContentsOwner owner;
    RecordingSoundDevice device;
    // Empty until the first call to control(). It owns the panel for the rest of the test.
    std::unique_ptr<ContentsControl> made;
};

TEST_F(ContentPreviewTest, PreviewBeforeAnyCompilationIsRefused) {
    // Nothing has been compiled yet, so the preview is refused before it touches the owner or the
    // log.
    control().PreviewMwcid("7");
    EXPECT_EQ(prompter.entries, std::vector<Message>{stop("Please Make MWC at first")});
    // The refusal comes before the clock mode is set, so the owner records no mode at all.
    EXPECT_TRUE(owner.midiDelayModes.empty());
    EXPECT_EQ(control().log().text(),
              "Please push \r\n[Make Files] button \r\nto make MWC information");
}

TEST_F(ContentPreviewTest, MidiPreviewFromFrameTenOpensSetsMillisecondsAndPlaysFrom160) {
    const std::string sound = put("sound/voices/bark.mid", "MThd");
    ContentsControl& panel = compiled({command("cmagentSOUNDPERFORMER", "bark")});
    panel.PreviewMwcid("7");
    EXPECT_EQ(panel.log().text(), "Sound : bark.mid\r\n");
    EXPECT_EQ(panel.soundPath(), sound);
    // The MIDI branch leaves the clock's hold-back off.
    EXPECT_EQ(owner.midiDelayModes, std::vector<bool>{false});

    // Frames are turned into milliseconds at 16 ms a frame, so frame 10 becomes "play music from
    // 160".
    panel.preview().PlayPreviewSound(10);
    EXPECT_EQ(device.commands,
              (Texts{"open \"" + sound + "\" type sequencer alias music",
                     "set music time format milliseconds", "play music from 160"}));
    EXPECT_EQ(device.paths, Texts{sound});
    EXPECT_TRUE(panel.preview().sound().deviceOpen());

    device.commands.clear();
    // Stop sends the stop and then the close, which leaves the device closed again.
    panel.preview().StopPreviewSound();
    EXPECT_EQ(device.commands, (Texts{"stop music", "close music"}));
    // A second stop is harmless.
    panel.preview().StopPreviewSound();
    // The device is already closed, so this stop adds no command; the count stays at the two sent
    // above.
    EXPECT_EQ(device.commands.size(), 2u);
    EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(ContentPreviewTest, WavePreviewHoldsTheClockBackAndPlaysOnTheWaveDevice) {
    const std::string sound = put("sound/bark.wav", "RIFF");
    ContentsControl& panel = compiled({command("cmagentSOUNDGENERATOR", "bark")});
    panel.PreviewMwcid("7");
    EXPECT_EQ(panel.log().text(), "Sound : bark.wav\r\n");
    // The preview first sets the mode to false, and the wave branch then sets it to true, so the
    // owner sees both values in that order.
    EXPECT_EQ(owner.midiDelayModes, (std::vector<bool>{false, true}));
    // Frame 3 at 16 ms a frame gives 48. The wave sequence has no time-format step, unlike the
    // MIDI one.
    panel.preview().PlayPreviewSound(3);
    panel.preview().StopPreviewSound();
    EXPECT_EQ(device.commands, (Texts{"open \"" + sound + "\" type waveaudio alias wav",
                                      "play wav from 48", "stop wav", "close wav"}));
}

TEST_F(ContentPreviewTest, StopWithoutPlaySendsNothing) {
    put("sound/bark.mid", "MThd");
    ContentsControl& panel = compiled({command("cmagentSOUNDPERFORMER", "bark")});
    // The first stop comes before any preview; the second comes after a preview that was never
    // played. Neither of them sends anything.
    panel.preview().StopPreviewSound();
    panel.PreviewMwcid("7");
    panel.preview().StopPreviewSound();
    EXPECT_TRUE(device.commands.empty());
}

TEST_F(ContentPreviewTest, NothingPlaysWithoutASoundOrWithThePreviewBoxUnticked) {
    put("sound/bark.mid", "MThd");
    ContentsControl& panel = compiled({command("cmagentSOUNDPERFORMER", "bark")});
    panel.preview().PlayPreviewSound(0); // no preview yet
    panel.PreviewMwcid("7");
    // With the box unticked, a loaded sound is still refused at play.
    panel.setPreviewWithSoundAndLed(false);
    panel.preview().PlayPreviewSound(0);
    EXPECT_TRUE(device.commands.empty());
    panel.setPreviewWithSoundAndLed(true);
    panel.preview().PlayPreviewSound(0);
    // Ticked again, the same play sends the three MIDI commands: open, time format and play.
    EXPECT_EQ(device.commands.size(), 3u);
}

TEST_F(ContentPreviewTest, BothMidiAndWaveFoundTakesTheMidi) {
    const std::string midi = put("sound/bark.mid", "MThd");
    // Both files exist, and the .mid is the one taken.
    put("sound/bark.wav", "RIFF");
    ContentsControl& panel = compiled({command("cmagentSOUNDPERFORMER", "bark")});
    panel.PreviewMwcid("7");
    EXPECT_EQ(panel.soundPath(), midi);
    EXPECT_EQ(panel.log().text(), "Sound : bark.mid\r\n");
    EXPECT_EQ(owner.midiDelayModes, std::vector<bool>{false});
}

TEST_F(ContentPreviewTest, OnlyTheFirstSoundCommandLoadsASound) {
    const std::string first = put("sound/one.wav", "RIFF");
    put("sound/two.mid", "MThd");
    ContentsControl& panel = compiled(
        {command("cmagentSOUNDPERFORMER", "one"), command("cmagentSOUNDPERFORMER", "two")});
    panel.PreviewMwcid("7");
    EXPECT_EQ(panel.soundPath(), first);
    EXPECT_EQ(panel.log().text(), "Sound : one.wav\r\n");
}

TEST_F(ContentPreviewTest, NamesMatchWithCaseAndAMissingFileIsReportedWithItsPath) {
    // The files on disk differ only in case from the configured names, and the searches miss them.
    put("sound/Bark.mid", "MThd");
    put("led/EYES.led", "MThd");
    ContentsControl& panel =
        compiled({command("cmagentSOUNDPERFORMER", "bark"), command("cmagentFACELIGHT", "eyes")});
    panel.PreviewMwcid("7");
    EXPECT_EQ(prompter.entries,
              (std::vector<Message>{stop("Can' find file " + at("sound") + "/bark"),
                                    stop("Can' find file " + at("led") + "/eyes")}));
    // Neither failed search loads anything, and no line is added to the log for either of them.
    EXPECT_FALSE(panel.soundLoaded());
    EXPECT_TRUE(panel.ledSlots().empty());
    EXPECT_EQ(panel.log().text(), "");
}

TEST_F(ContentPreviewTest, AConfiguredNameNeverReachesOutsideTheFolder) {
    // The file exists beside the sound folder, but no search below the folder finds it.
    put("secret.mid", "MThd");
    // The name is joined below the sound folder and searched only within it, so the file one level
    // up stays out of reach.
    ContentsControl& panel = compiled({command("cmagentSOUNDPERFORMER", "../secret")});
    panel.PreviewMwcid("7");
    EXPECT_FALSE(panel.soundLoaded());
    EXPECT_EQ(prompter.entries,
              std::vector<Message>{stop("Can' find file " + at("sound") + "/../secret")});
    // Nothing was loaded, so play sends no command.
    panel.preview().PlayPreviewSound(0);
    EXPECT_TRUE(device.commands.empty());
}

TEST_F(ContentPreviewTest, NineLightCommandsFillEightSlotsEndlessForMinusOne) {
    const char* const agents[] = {"cmagentMODELIGHT",  "cmagentFACELIGHT", "cmagentTAILLIGHT",
                                  "cmagentBACKLIGHT",  "cmagentSPOTLIGHT", "cmagentEARLIGHT",
                                  "cmagentMOUTHLIGHT", "cmagentLIVELIGHT", "cmagentFACELIGHT"};
    std::vector<std::string> lines;
    // Nine commands across the light agents, with the first one given p1 = -1.
    for (int i = 0; i < 9; ++i) {
        const std::string name = "l" + std::to_string(i);
        // The even ones as LED files, the odd ones as MIDI files.
        put("led/" + name + (i % 2 ? ".mid" : ".led"), "MThd");
        lines.push_back(command(agents[i], name, i == 0 ? -1 : i));
    }
    ContentsControl& panel = compiled(lines);
    panel.PreviewMwcid("7");
    const std::vector<LedSlot>& slots = panel.ledSlots();
    // There are only eight slots, so the ninth command (a second FACELIGHT) is left out.
    ASSERT_EQ(slots.size(), 8u);
    // A p1 of -1 is stored as repeat 0. Every other p1 is kept as its repeat count, as slots 1 and
    // 7 show.
    EXPECT_EQ(slots[0].repeat, 0);
    // MODELIGHT gets agent 0x3000 and, at slot 7, LIVELIGHT gets 0x3003, which matches what
    // GetCMAgentID returns for it.
    EXPECT_EQ(slots[0].agent, 0x3000);
    EXPECT_EQ(slots[0].path, at("led/l0.led"));
    EXPECT_EQ(slots[1].repeat, 1);
    EXPECT_EQ(slots[1].path, at("led/l1.mid"));
    EXPECT_EQ(slots[7].repeat, 7);
    EXPECT_EQ(slots[7].agent, 0x3003);
    // One line per slot, in command order, each with its agent's label and the file name that was
    // found.
    EXPECT_EQ(panel.log().text(), "ModeLED: l0.led\r\nFaceLED: l1.mid\r\nTailLED: l2.led\r\n"
                                  "BackLED: l3.mid\r\nSpotLED: l4.led\r\nEarLED: l5.mid\r\n"
                                  "MouthLED: l6.led\r\nLiveLED: l7.mid\r\n");
    EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(ContentPreviewTest, LedFileBeforeMidiFileAndTheUnknownLightLabel) {
    // Both extensions exist, and the .led is taken before the .mid.
    const std::string led = put("led/glow.led", "MThd");
    put("led/glow.mid", "MThd");
    ContentsControl& panel = compiled({command("cmagentBITEENGINELIGHT", "glow", 3)});
    panel.PreviewMwcid("7");
    ASSERT_EQ(panel.ledSlots().size(), 1u);
    EXPECT_EQ(panel.ledSlots()[0].path, led);
    // An agent with no light label still gets its ID, here 0x3120, and is logged as UnknownLED.
    EXPECT_EQ(panel.ledSlots()[0].agent, 0x3120);
    EXPECT_EQ(panel.log().text(), "UnknownLED: glow.led\r\n");
}

TEST_F(ContentPreviewTest, AutoloadOpensTheKeyframeMotionBelowTheMtnFolderAndAutoplayPlaysIt) {
    settings.setInt("4000PREVIEW", "AutoloadKfm", 1);
    settings.setInt("4000PREVIEW", "AutoplayMWCID", 1);
    // This copy sits in a Pse folder, which the search passes over, so only the dog folder's file
    // can be opened.
    put("mtn/Pse/walk.kfm", "in the pose folder");
    const std::string kfm = put("mtn/dog/walk.kfm", "");
    ContentsControl& panel =
        compiled({command("cmagentMOTIONPERFORMER", "a_walk"),
                  command("cmagentMOTIONPERFORMER", "a_run")}); // only the first motion counts
    int listedBeforePlay = -1;
    // The hook records the owner's play count at the moment the preview list is filled. A value of
    // 0 shows that the listing happens before autoplay.
    panel.preview().previewListed = [&] { listedBeforePlay = owner.playCount; };
    panel.PreviewMwcid("7");
    // The log names the motion by its configured name with ".mtn" added, whatever keyframe file
    // was found for it.
    EXPECT_EQ(panel.log().text(), "Motion: a_walk.mtn\r\n");
    EXPECT_EQ(owner.openedKfms, Texts{kfm});
    // "a_walk" loses its two-character prefix, so the search is for walk.kfm.
    EXPECT_EQ(owner.playCount, 1);
    EXPECT_EQ(listedBeforePlay, 0);
    EXPECT_TRUE(panel.preview().motionFound());
    EXPECT_TRUE(prompter.entries.empty());
}

// One autoload case: the motion name in the configuration, the keyframe file to place, the two
// settings, and whether the file is expected to be opened and how many plays follow.
struct AutoloadCase {
    const char* name;
    const char* motionFile;
    const char* kfmOnDisk; // below the Mtn folder
    int autoload;
    int autoplay;
    bool opened;
    int plays;
};

class AutoloadCases : public ContentPreviewTest,
                      public ::testing::WithParamInterface<AutoloadCase> {};

// Only a keyframe file that was both allowed and found is opened, and it is played only when
// autoplay is also on.
TEST_P(AutoloadCases, OpensAndPlaysOnlyWhatWasFound) {
    const AutoloadCase& c = GetParam();
    settings.setInt("4000PREVIEW", "AutoloadKfm", c.autoload);
    settings.setInt("4000PREVIEW", "AutoplayMWCID", c.autoplay);
    // The file is placed below the Mtn folder at the case's relative path.
    put(std::string("mtn/") + c.kfmOnDisk, "");
    ContentsControl& panel = compiled({command("cmagentMOTIONPERFORMER", c.motionFile)});
    panel.PreviewMwcid("7");
    EXPECT_EQ(owner.openedKfms.size(), c.opened ? 1u : 0u);
    EXPECT_EQ(owner.playCount, c.plays);
    // The log line is the same in every case, whether or not a keyframe file was opened.
    EXPECT_EQ(panel.log().text(), std::string("Motion: ") + c.motionFile + ".mtn\r\n");
    EXPECT_TRUE(prompter.entries.empty());
}

// The cases show that autoplay alone opens nothing, that autoload alone opens without playing, and
// that folders named MTN or pse, in any case, are passed over. The last argument names each test
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Preview, AutoloadCases,
    ::testing::Values(
        AutoloadCase{"LoadWithoutPlay", "a_walk", "walk.kfm", 1, 0, true, 0},
        AutoloadCase{"AutoloadOff", "a_walk", "walk.kfm", 0, 1, false, 0},
        AutoloadCase{"OnlyInsideAMotionFolder", "a_walk", "x/MTN/walk.kfm", 1, 1, false, 0},
        AutoloadCase{"OnlyInsideAPoseFolder", "a_walk", "pse/walk.kfm", 1, 1, false, 0},
        // Exactly two characters name ".kfm".
        AutoloadCase{"TwoCharacterName", "a_", ".kfm", 1, 1, true, 1},
        // A name shorter than its prefix names no keyframe motion.
        AutoloadCase{"OneCharacterName", "a", ".kfm", 1, 1, false, 0}),
    [](const ::testing::TestParamInfo<AutoloadCase>& info) { return info.param.name; });

TEST_F(ContentPreviewTest, AnUnknownContentIdEmptiesTheLogAndClearsThePreview) {
    put("sound/bark.mid", "MThd");
    put("led/eyes.led", "MThd");
    ContentsControl& panel =
        compiled({command("cmagentSOUNDPERFORMER", "bark"), command("cmagentFACELIGHT", "eyes")});
    // Only the leading digits are read, so "7xyz" previews content 7.
    panel.PreviewMwcid("7xyz"); // the leading digits
    EXPECT_TRUE(panel.soundLoaded());
    EXPECT_EQ(panel.ledSlots().size(), 1u);
    // ID 8 is not in the configuration. The preview is cleared and the log emptied.
    panel.PreviewMwcid("8");
    EXPECT_EQ(prompter.entries, std::vector<Message>{stop("Invalid MWCID")});
    EXPECT_EQ(panel.log().text(), "");
    EXPECT_FALSE(panel.soundLoaded());
    EXPECT_TRUE(panel.ledSlots().empty());
    // The failed lookup still resets the clock mode, which adds a second false.
    EXPECT_EQ(owner.midiDelayModes, (std::vector<bool>{false, false}));
    // Text without digits is content ID 0.
    prompter.clear();
    // With no digits the ID is 0, which no configuration here holds.
    panel.PreviewMwcid("abc");
    EXPECT_EQ(prompter.entries, std::vector<Message>{stop("Invalid MWCID")});
}

TEST_F(ContentPreviewTest, AnUnlistableFolderIsReportedForEachSearch) {
    // The sound folder cannot be listed.
    settings.setString("4000FILE", "Sound", at("no-such-folder"));
    ContentsControl& panel = compiled({command("cmagentSOUNDPERFORMER", "bark")});
    panel.PreviewMwcid("7");
    // One listing failure is reported for each of the two searches. The not-found message follows,
    // giving the folder and the configured name.
    EXPECT_EQ(prompter.entries,
              (std::vector<Message>{stop("NO file in Selected Folder"),
                                    stop("NO file in Selected Folder"),
                                    stop("Can' find file " + at("no-such-folder") + "/bark")}));
}

TEST_F(ContentPreviewTest, ACompletedPreviewForgetsTheDroppedFiles) {
    put("sound/bark.mid", "MThd");
    ContentsControl& panel = compiled({command("cmagentSOUNDPERFORMER", "bark")});
    // The motion line is built from the owner's keyframe file: "walk.kfm" becomes "a_walk", the
    // reverse of the prefix that autoload strips.
    owner.kfm = "walk.kfm";
    panel.SetDroppedSound("/m/howl.wav");
    panel.SetDroppedLed("/m/eyes.led");
    // The first 19 characters end at "9000". The line count of 4 comes from the motion, the
    // dropped sound and two lines for the dropped LED file.
    EXPECT_EQ(panel.mwcClipboardText().substr(0, 19), "#MWC 1.0\r\n1 4\r\n9000");
    panel.PreviewMwcid("7");
    // Once a preview completes, the dropped sound and LED are forgotten, and only the motion line
    // is left.
    EXPECT_EQ(panel.mwcClipboardText(),
              "#MWC 1.0\r\n1 1\r\n9000 1\r\ncmagentMOTIONPERFORMER a_walk 1 1 0x0 0x0 0\r\n");
}

TEST_F(ContentPreviewTest, ADroppedMidiSoundHoldsTheClockBackAndADroppedWaveDoesNot) {
    // The upper-case ".MID" is still taken as MIDI, and a dropped MIDI sets the hold-back to true,
    // the opposite of a previewed one.
    control().SetDroppedSound("/m/tune.MID");
    control().SetDroppedSound("/m/bark.wav");
    control().SetDroppedLed("/m/eyes.led"); // leaves the mode alone
    EXPECT_EQ(owner.midiDelayModes, (std::vector<bool>{true, false}));
    control().preview().PlayPreviewSound(1);
    // The later drop replaces the earlier one, so play opens the wave.
    EXPECT_EQ(device.commands.front(), "open \"/m/bark.wav\" type waveaudio alias wav");
}

TEST_F(ContentPreviewTest, ADroppedMidiFileAsLedDataDrivesAllFiveLightsOnce) {
    // A .mid dropped as LED data fills five slots, each with repeat 1 and its own agent, in the
    // order listed.
    control().SetDroppedLed("/m/lamps.mid");
    const std::vector<LedSlot> expected{{"/m/lamps.mid", 1, 0x3000},
                                        {"/m/lamps.mid", 1, 0x3030},
                                        {"/m/lamps.mid", 1, 0x3070},
                                        {"/m/lamps.mid", 1, 0x3003},
                                        {"/m/lamps.mid", 1, 0x3060}};
    ASSERT_EQ(control().ledSlots().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(control().ledSlots()[i].path, expected[i].path);
        EXPECT_EQ(control().ledSlots()[i].repeat, expected[i].repeat);
        EXPECT_EQ(control().ledSlots()[i].agent, expected[i].agent);
    }
    // The LED label is padded to line up with "Sound : ".
    EXPECT_EQ(control().log().text(), "LED   : lamps.mid\r\n");
}

TEST_F(ContentPreviewTest, TheMidiDropTargetIsShownInTheLog) {
    control().preview().ShowMidiDropTarget(true);
    EXPECT_EQ(control().log().text(), "Dropped .mid File For LED Data");
    control().preview().ShowMidiDropTarget(false);
    EXPECT_EQ(control().log().text(), "Dropped .mid File For Sound Data");
}

TEST_F(ContentPreviewTest, ThePreviewedLedFileFillsLedTimelineWhenPlayStarts) {
    // At tempo 500,000 and 480 ticks a quarter, a quarter note is 31 frames and 2 tenths:
    // note 24 (channel 0) is on for frames 0-30, off for 31-61, so the pattern is 62 frames.
    const std::string pattern =
        LedMidi().tempo(0, 500000).noteOn(0, 24, 100).noteOff(480, 24).end(480).file();
    put("led/eyes.led", pattern);
    // A p1 of 2 makes the pattern play twice.
    ContentsControl& panel = compiled({command("cmagentFACELIGHT", "eyes", 2)});
    panel.PreviewMwcid("7");
    panel.preview().LoadLedPreview();
    // The table holds LedChannels values for each frame, so channel 0 of a frame sits at frame ×
    // LedChannels.
    const auto lamp = [](int frame) { return LedTimeline[std::size_t(frame) * LedChannels]; };
    EXPECT_EQ(lamp(0), 100);
    EXPECT_EQ(lamp(30), 100);
    EXPECT_EQ(lamp(31), 0);
    // The second pass starts at frame 62, one pattern length in, and lights the lamp again.
    EXPECT_EQ(lamp(62), 100); // the second time
    EXPECT_EQ(lamp(92), 100);
    // Frame 93 is 62 + 31, where the second note ends.
    EXPECT_EQ(lamp(93), 0);
    // Frame 124 is 2 × 62. Both passes are done, and the table stays dark.
    EXPECT_EQ(lamp(124), 0); // played twice, then dark
    EXPECT_TRUE(prompter.entries.empty());

    // Unticked, Play darkens the table.
    panel.setPreviewWithSoundAndLed(false);
    panel.preview().LoadLedPreview();
    // Unticked, LoadLedPreview fills the table with zeros instead of the pattern.
    EXPECT_EQ(lamp(0), 0);
}

// --- The sound's failures -------------------------------------------------------------------

struct SoundFailure {
    // The test name suffix.
    const char* name;
    const char* path;
    // The one device step made to fail.
    Step failing;
    // The text the failing device reports. Empty text and long text each have their own case.
    const char* errorText;
    Texts commands; // play from frame 1, then stop
    Texts messages;
    // Whether the device still counts as open after play.
    bool openAfterPlay;
};

// Uses no temp folder: PreviewSound is built directly on a recording device.
class SoundFailures : public ::testing::TestWithParam<SoundFailure> {};

TEST_P(SoundFailures, EachFailedStepShowsItsMessageThenTheDevicesText) {
    const SoundFailure& c = GetParam();
    RecordingPrompter prompter;
    RecordingSoundDevice device;
    // Only this step fails, and it returns the given text.
    device.fail(c.failing, c.errorText);
    PreviewSound sound(&device, prompter);
    // Frame 1 at 16 ms a frame gives "from 16" in the expected commands.
    sound.play(c.path, 1);
    EXPECT_EQ(sound.deviceOpen(), c.openAfterPlay);
    // The stop follows the play every time, so the cases show whether it sends anything.
    sound.stop();
    EXPECT_EQ(device.commands, c.commands);
    std::vector<Message> messages;
    for (const std::string& text : c.messages)
        messages.push_back(warning(text));
    EXPECT_EQ(prompter.entries, messages);
}

// 200 characters, so the case that uses it shows the device text cut to 128.
const std::string LongText(200, 'e');

// Only a failed open leaves the device closed and ends the sequence. A failure at time format,
// play, stop or close is reported, and the later commands are still sent. Empty device text is
// shown as "Can't get MCI error Message".
INSTANTIATE_TEST_SUITE_P(
    Preview, SoundFailures,
    ::testing::Values(
        // A failed open leaves the device closed: the stop sends nothing.
        SoundFailure{"MidiOpen",
                     "a.mid",
                     Step::Open,
                     "no output",
                     {"open \"a.mid\" type sequencer alias music"},
                     {"MCI error at Opening MIDI file", "no output"},
                     false},
        SoundFailure{"MidiOpenWithoutText",
                     "a.mid",
                     Step::Open,
                     "",
                     {"open \"a.mid\" type sequencer alias music"},
                     {"MCI error at Opening MIDI file", "Can't get MCI error Message"},
                     false},
        SoundFailure{"TimeFormatGoesOnPlaying",
                     "a.mid",
                     Step::SetTimeFormat,
                     "bad format",
                     {"open \"a.mid\" type sequencer alias music",
                      "set music time format milliseconds", "play music from 16", "stop music",
                      "close music"},
                     {"MCI error at Set time format", "bad format"},
                     true},
        SoundFailure{"MidiPlayStillOpens",
                     "a.mid",
                     Step::Play,
                     "busy",
                     {"open \"a.mid\" type sequencer alias music",
                      "set music time format milliseconds", "play music from 16", "stop music",
                      "close music"},
                     {"MCI error at Playing MIDI file", "busy"},
                     true},
        SoundFailure{"MidiStopStillCloses",
                     "a.mid",
                     Step::Stop,
                     "stuck",
                     {"open \"a.mid\" type sequencer alias music",
                      "set music time format milliseconds", "play music from 16", "stop music",
                      "close music"},
                     {"MCI error at Stoping MIDI file", "stuck"},
                     true},
        SoundFailure{"MidiClose",
                     "a.mid",
                     Step::Close,
                     "x",
                     {"open \"a.mid\" type sequencer alias music",
                      "set music time format milliseconds", "play music from 16", "stop music",
                      "close music"},
                     {"MCI error at Closing MIDI file", "x"},
                     true},
        SoundFailure{"WaveOpenTextCutTo128",
                     "b.WAV",
                     Step::Open,
                     LongText.c_str(),
                     {"open \"b.WAV\" type waveaudio alias wav"},
                     {"MCI error at Opening WAV file", std::string(128, 'e')},
                     false},
        SoundFailure{"WavePlay",
                     "b.wav",
                     Step::Play,
                     "y",
                     {"open \"b.wav\" type waveaudio alias wav", "play wav from 16", "stop wav",
                      "close wav"},
                     {"MCI error at Playing WAV file", "y"},
                     true},
        SoundFailure{"WaveStop",
                     "b.wav",
                     Step::Stop,
                     "y",
                     {"open \"b.wav\" type waveaudio alias wav", "play wav from 16", "stop wav",
                      "close wav"},
                     {"MCI error at Stoping WAV file", "y"},
                     true},
        SoundFailure{"WaveClose",
                     "b.wav",
                     Step::Close,
                     "y",
                     {"open \"b.wav\" type waveaudio alias wav", "play wav from 16", "stop wav",
                      "close wav"},
                     {"MCI error at Closing WAV file", "y"},
                     true}),
    [](const ::testing::TestParamInfo<SoundFailure>& info) { return info.param.name; });

// An extension that is neither MIDI nor wave is reported once, and no command is sent, not even by
// the stop.
TEST(PreviewSound, AnUnknownFormatIsReportedAndSendsNothing) {
    RecordingPrompter prompter;
    RecordingSoundDevice device;
    PreviewSound sound(&device, prompter);
    sound.play("/m/tune.mp3", 0);
    sound.stop();
    EXPECT_TRUE(device.commands.empty());
    EXPECT_EQ(prompter.entries, std::vector<Message>{warning("Unknown sound format")});
}

TEST(PreviewSound, APathWithAQuoteIsGivenToTheDeviceAsItIs) {
    RecordingPrompter prompter;
    RecordingSoundDevice device;
    PreviewSound sound(&device, prompter);
    // The path reaches device.paths unchanged, quote included.
    sound.play("/m/a\" type waveaudio alias x.mid", 0);
    EXPECT_EQ(device.paths, Texts{"/m/a\" type waveaudio alias x.mid"});
}

// --- The folder search ----------------------------------------------------------------------

class FolderSearchTest : public ContentTempFolder {
protected:
    // Records the listing-failure message that FindFileInFolder reports.
    RecordingPrompter prompter;
};

// The search is depth-first in name order, and it skips only folders named exactly Pse or MTN in
// any case; "mtn2" is searched.
TEST_F(FolderSearchTest, DepthFirstPassingOverPoseAndMotionFoldersInAnyCase) {
    put("top/Pse/x.kfm", "");
    put("top/a/MTN/x.kfm", "");
    put("top/a/mtn2/deep/x.kfm", "");
    put("top/b/x.kfm", "");
    // Set beforehand so the tests can see whether a search writes the path.
    std::string path = "unchanged";
    EXPECT_TRUE(FindFileInFolder(at("top"), "x.kfm", path, prompter));
    // "a" comes before "b", and its subfolder is searched before "b".
    EXPECT_EQ(path, at("top/a/mtn2/deep/x.kfm"));
    EXPECT_TRUE(prompter.entries.empty());
}

TEST_F(FolderSearchTest, NotFoundLeavesThePathAsTheCallerSetIt) {
    put("top/pSe/x.kfm", "");
    // X.kfm is not taken for x.kfm, and the pSe folder is skipped, so the search finds nothing.
    put("top/X.kfm", "");
    std::string path = "unchanged";
    EXPECT_FALSE(FindFileInFolder(at("top"), "x.kfm", path, prompter));
    EXPECT_EQ(path, "unchanged");
    EXPECT_TRUE(prompter.entries.empty());
    // A folder that cannot be listed gives one stop message and false.
    EXPECT_FALSE(FindFileInFolder(at("none"), "x.kfm", path, prompter));
    EXPECT_EQ(prompter.entries, std::vector<Message>{stop("NO file in Selected Folder")});
    EXPECT_EQ(path, "unchanged");
}

TEST_F(FolderSearchTest, AFolderLinkedIntoItselfEnds) {
    put("top/a/note.txt", "");
    // The link makes top/a/loop lead back to top, and the search still returns.
    fs::create_directory_symlink(folder / "top", folder / "top/a/loop");
    std::string path;
    EXPECT_FALSE(FindFileInFolder(at("top"), "x.kfm", path, prompter));
    // With a real match added, the same looped tree still finds it.
    put("top/z/x.kfm", "");
    EXPECT_TRUE(FindFileInFolder(at("top"), "x.kfm", path, prompter));
    EXPECT_EQ(path, at("top/z/x.kfm"));
}

} // namespace
