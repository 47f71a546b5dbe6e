/*
 * Checks VDA archive building. VdaBuilder::MakeVda walks a folder, keeps the files whose extension
 * suits one kind (motion, sound or LED), and writes NETMTN.VDA, NETAUDIO.VDA or NETLED.VDA into
 * that folder. Problems go to the prompter, and counts go to the returned VdaReport. The helpers
 * read archives back by their layout: a 64-byte header with the entry count at offset 8, one
 * 144-byte entry per file, then the file data in entry order. Also covers vdaFits, vdaTagFor,
 * vdaBytes and the settings-based MakeVda.
 */
#include "content/VdaArchive.h"
#include "content/VdaBuilder.h"

#include "ContentTempFolder.h"
#include "support/RecordingPrompter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Lowest byte first, matching the archive's words.
std::string le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}

std::string nameField(const std::string& name) {
    // Pads a name with NULs to the 128-byte name field.
    return name + std::string(128 - name.size(), '\0');
}

// Reads a little-endian word. at() throws on a short archive, so the test fails instead of reading
// past the end.
std::uint32_t u32At(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

struct EntryView {
    std::string tag;
    std::string name;
    std::uint32_t offset;
    std::uint32_t size;
};

EntryView entryAt(const std::string& archive, std::size_t index) {
    // Entry i starts at 64 + 144 × i, so entry 1 is at 208. The tag is at +0, the name at +4 (cut
    // at the first NUL), the offset at +132 and the size at +136. The word at +140 is not read.
    const std::size_t at = 64 + 144 * index;
    const std::string name = archive.substr(at + 4, 128);
    return {archive.substr(at, 4), name.substr(0, name.find('\0')), u32At(archive, at + 132),
            u32At(archive, at + 136)};
}

using Message = RecordingPrompter::Entry;
Message warning(const std::string& text) {
    return {Message::Message, text, MessageIcon::Warning};
}
Message stop(const std::string& text) {
    return {Message::Message, text, MessageIcon::Stop};
}

class VdaBuild : public ContentTempFolder {
protected:
    // Builds from the temporary folder itself, so the archive is written there.
    VdaReport make(int kind) {
        VdaBuilder builder(prompter);
        return builder.MakeVda(kind, folder.string());
    }
    RecordingPrompter prompter;
};

} // namespace

TEST_F(VdaBuild, TwoMotionFilesAreLaidOutByteForByte) {
    put("a.mtn", std::string(10, 'a'));
    put("b.mtn", std::string(20, 'b'));

    const VdaReport report = make(VdaMotion);
    EXPECT_EQ(report.outcome, VdaOutcome::Written);
    EXPECT_TRUE(prompter.entries.empty());

    // Header: magic, 0, 3, two entries of 144 bytes, 48 zero bytes; data from 64 + 288 = 352.
    const std::string expected = std::string("VDAR") + "\x00\x00\x03\x00"s + le32(2) + le32(144) +
                                 std::string(48, '\0') +                                    //
                                 "VMTN" + nameField("a") + le32(352) + le32(10) + le32(0) + //
                                 "VMTN" + nameField("b") + le32(362) + le32(20) + le32(0) + //
                                 std::string(10, 'a') + std::string(20, 'b');
    const std::string archive = read("NETMTN.VDA");
    // The second file's offset is 352 + 10 = 362, so the archive ends at 362 + 20 = 382.
    EXPECT_EQ(archive.size(), 382u);
    EXPECT_EQ(archive, expected);
}

TEST_F(VdaBuild, WaveAndMidiOfOneNameAreTwoSoundEntries) {
    // The same base name with different extensions gives two entries, each tagged by its
    // extension, with no duplicate warning.
    put("x.wav", "RIFF");
    put("x.mid", "MThd");
    ASSERT_EQ(make(VdaSound).outcome, VdaOutcome::Written);
    const std::string archive = read("NETAUDIO.VDA");
    ASSERT_EQ(u32At(archive, 8), 2u);
    // "x.mid" sorts before "x.wav".
    EXPECT_EQ(entryAt(archive, 0).tag, "MIDI");
    EXPECT_EQ(entryAt(archive, 0).name, "x");
    EXPECT_EQ(entryAt(archive, 1).tag, "WAVE");
    EXPECT_EQ(entryAt(archive, 1).name, "x");
    EXPECT_TRUE(prompter.entries.empty()); // names are compared with their extension
}

TEST_F(VdaBuild, LedFolderTakesLowerCaseMidAndLedOnly) {
    // For LED, only lower-case .mid and .led are taken. Both get the same tag, and their data
    // follows in name order, eyes then tail.
    put("voice.MID", "upper");
    put("tail.mid", "tail");
    put("eyes.led", "eyes");
    put("notes.txt", "text");
    ASSERT_EQ(make(VdaLed).outcome, VdaOutcome::Written);
    const std::string archive = read("NETLED.VDA");
    ASSERT_EQ(u32At(archive, 8), 2u);
    EXPECT_EQ(entryAt(archive, 0).tag, std::string("LED\0", 4));
    EXPECT_EQ(entryAt(archive, 0).name, "eyes");
    EXPECT_EQ(entryAt(archive, 1).tag, std::string("LED\0", 4));
    EXPECT_EQ(entryAt(archive, 1).name, "tail");
    EXPECT_EQ(archive.substr(64 + 288), "eyestail");
}

TEST_F(VdaBuild, TheFirstFileMetUnderANameWinsInNameOrder) {
    // The walk meets folder "a" before "clip.mid" and scans it completely there.
    put("a/clip.mid", "from a");
    put("clip.mid", "from top");
    put("z/clip.mid", "from z");
    // Only one entry is kept. The duplicate sets the report flag and brings one warning after the
    // archive is written.
    const VdaReport report = make(VdaLed);
    EXPECT_EQ(report.outcome, VdaOutcome::Written);
    EXPECT_TRUE(report.duplicates);
    EXPECT_EQ(prompter.entries,
              std::vector<Message>{warning("Finished! but there are duplication file name.")});
    const std::string archive = read("NETLED.VDA");
    ASSERT_EQ(u32At(archive, 8), 1u);
    EXPECT_EQ(archive.substr(64 + 144), "from a");
}

TEST_F(VdaBuild, OnlyTheLastExtensionIsCut) {
    // Only the last extension is removed, unlike mwcClipboardText, which cuts at the first point.
    put("walk.fast.mtn", "w");
    ASSERT_EQ(make(VdaMotion).outcome, VdaOutcome::Written);
    EXPECT_EQ(entryAt(read("NETMTN.VDA"), 0).name, "walk.fast");
}

TEST_F(VdaBuild, NoMatchingFileLeavesTheOldArchive) {
    // Extension matching is case-sensitive, so walk.MTN is not taken. With no file, the old
    // archive is left as it was.
    put("NETMTN.VDA", "old archive");
    put("walk.MTN", "upper case");
    const VdaReport report = make(VdaMotion);
    EXPECT_EQ(report.outcome, VdaOutcome::NoFile);
    EXPECT_EQ(prompter.entries, std::vector<Message>{stop(" No File for Vda")});
    EXPECT_EQ(read("NETMTN.VDA"), "old archive");
}

TEST_F(VdaBuild, ANameTooLongForItsFieldIsSkippedAndNotCounted) {
    // 196 + 4 = 200 characters. The file is warned about, counted in nameTooLong, and left out, so
    // the archive is 64 + 144 + 5 bytes.
    const std::string longName = std::string(196, 'n') + ".mtn"; // 200 characters
    const std::string longPath = put(longName, "long");
    put("short.mtn", "short");
    const VdaReport report = make(VdaMotion);
    EXPECT_EQ(report.nameTooLong, 1u);
    EXPECT_EQ(prompter.entries,
              std::vector<Message>{warning("VDA:File name too long, left out " + longPath)});
    const std::string archive = read("NETMTN.VDA");
    EXPECT_EQ(u32At(archive, 8), 1u);
    EXPECT_EQ(entryAt(archive, 0).name, "short");
    EXPECT_EQ(archive.size(), 64u + 144 + 5);
}

TEST_F(VdaBuild, AName127CharactersLongStillFits) {
    // 123 + 4 = 127 characters, and the stored name is the 123 characters without the extension.
    const std::string name = std::string(123, 'n') + ".mtn";
    put(name, "x");
    ASSERT_EQ(make(VdaMotion).outcome, VdaOutcome::Written);
    EXPECT_EQ(entryAt(read("NETMTN.VDA"), 0).name, std::string(123, 'n'));
}

TEST_F(VdaBuild, AnEmptyFileKeepsItsEntryWhereverItStands) {
    put("a.mtn", "aaa");
    put("b.mtn", "");
    put("c.mtn", "cc");
    ASSERT_EQ(make(VdaMotion).outcome, VdaOutcome::Written);
    const std::string archive = read("NETMTN.VDA");
    ASSERT_EQ(u32At(archive, 8), 3u);
    // 64 + 3 × 144 = 496. The empty file keeps an entry of size 0 at the next file's offset, 499.
    const std::uint32_t data = 64 + 3 * 144;
    EXPECT_EQ(entryAt(archive, 0).offset, data);
    EXPECT_EQ(entryAt(archive, 1).name, "b");
    EXPECT_EQ(entryAt(archive, 1).offset, data + 3);
    EXPECT_EQ(entryAt(archive, 1).size, 0u);
    EXPECT_EQ(entryAt(archive, 2).offset, data + 3);
    EXPECT_EQ(entryAt(archive, 2).size, 2u);
    EXPECT_EQ(archive.size(), data + 5);
}

TEST_F(VdaBuild, AFileThatCannotBeReadIsLeftOutOfTheCount) {
    put("a.mtn", "aaa");
    // Opens but fails on the first read, whoever runs the test.
    fs::create_symlink("/proc/self/mem", folder / "b.mtn");
    put("c.mtn", "cc");
    const VdaReport report = make(VdaMotion);
    EXPECT_EQ(report.notOpened, 1u);
    EXPECT_EQ(prompter.entries, std::vector<Message>{warning("VDA:Can't Open " + at("b.mtn"))});
    const std::string archive = read("NETMTN.VDA");
    ASSERT_EQ(u32At(archive, 8), 2u);
    EXPECT_EQ(entryAt(archive, 0).name, "a");
    EXPECT_EQ(entryAt(archive, 1).name, "c");
    EXPECT_EQ(entryAt(archive, 1).offset, 64u + 288 + 3);
    EXPECT_EQ(archive.size(), 64u + 288 + 5);
}

TEST_F(VdaBuild, LinksToFoldersAreNotWalked) {
    put("inner/deep.mtn", "deep");
    fs::create_directories(folder / "other");
    put("other/far.mtn", "far");
    // Links to folders are not followed, so the loop back to the top is harmless and far.mtn is
    // taken only through its own folder.
    fs::create_directory_symlink(folder / "other", folder / "inner" / "link");
    fs::create_directory_symlink(folder, folder / "inner" / "loop");
    const VdaReport report = make(VdaMotion);
    EXPECT_EQ(report.outcome, VdaOutcome::Written);
    const std::string archive = read("NETMTN.VDA");
    ASSERT_EQ(u32At(archive, 8), 2u); // deep.mtn, and far.mtn once through its own folder
    EXPECT_EQ(entryAt(archive, 0).name, "deep");
    EXPECT_EQ(entryAt(archive, 1).name, "far");
}

TEST_F(VdaBuild, RefusalsWriteNothing) {
    // Kind 3 is refused, and a missing or empty folder gives NoFolder. The folder stays empty, so
    // no archive file is created on refusal.
    EXPECT_EQ(make(3).outcome, VdaOutcome::InvalidKind);
    VdaBuilder builder(prompter);
    EXPECT_EQ(builder.MakeVda(VdaMotion, at("missing")).outcome, VdaOutcome::NoFolder);
    EXPECT_EQ(builder.MakeVda(VdaMotion, "").outcome, VdaOutcome::NoFolder);
    EXPECT_EQ(prompter.entries,
              (std::vector<Message>{stop("Invalid Vda item"), stop("NO file for making VDA"),
                                    stop("NO file for making VDA")}));
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(VdaBuild, AnArchiveThatCannotBeWrittenIsReported) {
    put("a.mtn", "a");
    // A folder under the archive's name makes writing fail. The prompter gets the system text
    // first, then the path.
    fs::create_directories(folder / "NETMTN.VDA"); // a folder cannot be replaced by a file
    const VdaReport report = make(VdaMotion);
    EXPECT_EQ(report.outcome, VdaOutcome::WriteFailed);
    ASSERT_EQ(prompter.entries.size(), 2u);
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Stop);
    EXPECT_EQ(prompter.entries[0].text, std::strerror(EISDIR));
    EXPECT_EQ(prompter.entries[1], stop("VDA:Can't Write " + at("NETMTN.VDA")));
}

// The header, all entries and the data must end by 2^32 − 1. That gives max − 64 data bytes with
// no entries, and max − 64 − 288 with two.
TEST(VdaArchive, OffsetsAndSizesMustStayWithin32Bits) {
    const std::uint64_t max = 0xFFFFFFFFu;
    EXPECT_TRUE(vdaFits(0, max - 64));
    EXPECT_FALSE(vdaFits(0, max - 63));
    EXPECT_TRUE(vdaFits(2, max - 64 - 288));
    EXPECT_FALSE(vdaFits(2, max - 64 - 287));
    // (2^32 - 1 - 64) / 144 = 29,826,161 entries at most.
    EXPECT_TRUE(vdaFits(29826161, 0));
    EXPECT_FALSE(vdaFits(29826162, 0));
}

TEST(VdaArchive, TagsFollowTheExtensionAndTheKind) {
    // The tag depends on both kind and extension: .mid is MIDI for sound but LED\0 for LED. A
    // mismatched kind or an empty extension gives no tag.
    EXPECT_EQ(vdaTagFor(VdaSound, ".mid"), (VdaTag{'M', 'I', 'D', 'I'}));
    EXPECT_EQ(vdaTagFor(VdaLed, ".mid"), (VdaTag{'L', 'E', 'D', '\0'}));
    EXPECT_EQ(vdaTagFor(VdaSound, ".wav"), (VdaTag{'W', 'A', 'V', 'E'}));
    EXPECT_EQ(vdaTagFor(VdaMotion, ".mtn"), (VdaTag{'V', 'M', 'T', 'N'}));
    EXPECT_FALSE(vdaTagFor(VdaMotion, ".mid"));
    EXPECT_FALSE(vdaTagFor(VdaLed, ".wav"));
    EXPECT_FALSE(vdaTagFor(VdaMotion, ""));
}

TEST(VdaArchive, ANameLongerThanTheFieldIsRefused) {
    // The 128-byte field takes names of up to 127 characters, and a 128-character name is refused.
    EXPECT_TRUE(vdaBytes({{VdaTag{'V', 'M', 'T', 'N'}, std::string(127, 'n'), "x"}}));
    EXPECT_FALSE(vdaBytes({{VdaTag{'V', 'M', 'T', 'N'}, std::string(128, 'n'), "x"}}));
}

TEST_F(VdaBuild, EachKindIsBuiltFromItsOwnFolder) {
    ContentSettings settings;
    settings.mtnFolder = at("mtn");
    put("mtn/walk.mtn", "w");
    settings.soundFolder = at("sound");
    settings.ledFolder = at("led");
    put("sound/bark.wav", "b");
    put("led/eyes.led", "e");
    // This MakeVda takes each kind's folder from settings, and the archive path lands inside that
    // folder. Kind 0 is refused.
    EXPECT_EQ(MakeVda(VdaSound, settings, prompter).archivePath, at("sound/NETAUDIO.VDA"));
    EXPECT_EQ(MakeVda(VdaLed, settings, prompter).archivePath, at("led/NETLED.VDA"));
    EXPECT_EQ(MakeVda(VdaMotion, settings, prompter).archivePath, at("mtn/NETMTN.VDA"));
    EXPECT_EQ(MakeVda(0, settings, prompter).outcome, VdaOutcome::InvalidKind);
    EXPECT_EQ(entryAt(read("sound/NETAUDIO.VDA"), 0).tag, "WAVE");
    EXPECT_EQ(entryAt(read("led/NETLED.VDA"), 0).name, "eyes");
    EXPECT_EQ(entryAt(read("mtn/NETMTN.VDA"), 0).name, "walk");
}
