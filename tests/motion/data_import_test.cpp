/*
 * Tests turning recorded number tables into pose files and keyframe files. The string builders are
 * checked directly. The install and command functions run in a scratch folder, with a
 * RecordingPrompter answering the questions and dialogs and recording what is said. A walk reads a
 * twelve-number legs table, taking every other record, plus an optional six-number body table.
 * Joint data reads twenty-number records, and each record becomes a pose. The tests pin down which
 * line ends the reading, what message names it, and which files exist afterwards when an answer is
 * No or a file call fails.
 */
#include "motion/DataImport.h"

#include "platform/FileCalls.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"
#include "support/KoruJointNames.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Joint names handed to every builder; the expected joint-data text lists them in this same order.
const std::vector<std::string> Joints = koruJointNames();
// Fifteen zeros: the line that follows every stored pose path in a keyframe file, both from
// importKeyframeText and in the installed .kfm files.
const std::string Zeros = "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n";

// Columns 1 to 12 drive :41-43, :21-23, :51-53, :31-33.
const std::string LegsRecord0 = "1000000 0 -1000000 500000 0 0 0 0 0 0 0 250000\n";

// Expected text of a walk pose made from LegsRecord0. Each driven value is the record's number
// over 1,000,000, taken as radians and converted with 180/3.1416. So 1000000 gives 57.295645 at
// :41, 500000 gives 28.647823 at :21, and 250000 gives 14.323911 at :33. Every expected pose
// shares all lines except the body line.
std::string walkPoseText(const std::string& bodyLine) {
    return "#VELDKPF V1.2\n" + bodyLine +
           "\n20\n"
           "/r1/c1-Joint2:11 ,\n-35.000000\n"
           "/r1/c1/c2-Joint2:12 ,\n0.000000\n"
           "/r1/c1/c2/c3-Joint2:13 ,\n35.000000\n"
           "/r1/c1/c2/c3/c4-Joint2:14 ,\n-3.000000\n"
           "/r1/c1/c2/c3/e5-Joint4:15 ,\n0.000000\n"
           "/r1/c1/c2/c3/e6-Joint4:16 ,\n0.000000\n"
           "/r2/c1-Joint2:21 ,\n28.647823\n"
           "/r2/c1/c2-Joint2:22 ,\n0.000000\n"
           "/r2/c1/c2/c3-Joint2:23 ,\n0.000000\n"
           "/r3/c1-Joint2:31 ,\n0.000000\n"
           "/r3/c1/c2-Joint2:32 ,\n0.000000\n"
           "/r3/c1/c2/c3-Joint2:33 ,\n14.323911\n"
           "/r4/c1-Joint2:41 ,\n57.295645\n"
           "/r4/c1/c2-Joint2:42 ,\n0.000000\n"
           "/r4/c1/c2/c3-Joint2:43 ,\n-57.295645\n"
           "/r5/c1-Joint2:51 ,\n0.000000\n"
           "/r5/c1/c2-Joint2:52 ,\n0.000000\n"
           "/r5/c1/c2/c3-Joint2:53 ,\n0.000000\n"
           "/r6/c1-Joint2:61 ,\n0.000000\n"
           "/r6/c2-Joint2:62 ,\n0.000000\n";
}

// Takes the text between the first and second newline, which is the body line that follows the
// header.
std::string bodyLineOf(const std::string& poseText) {
    const std::size_t start = poseText.find('\n') + 1;
    return poseText.substr(start, poseText.find('\n', start) - start);
}

// Puts LegsRecord0 at even indices and a 1-to-12 record at odd ones. A walk uses only records 0,
// 2, 4 and so on, so every pose comes from LegsRecord0 and matches walkPoseText; an odd record
// leaking into a pose would break that comparison.
std::string legsTable(int records) {
    std::string text;
    for (int r = 0; r < records; ++r)
        text += r % 2 == 0 ? LegsRecord0 : "1 2 3 4 5 6 7 8 9 10 11 12\n";
    return text;
}

// Whole file as one string, for comparing against expected text.
std::string contents(const std::string& path) {
    std::string bytes;
    readFileWhole(path, bytes);
    return bytes;
}

} // namespace

// Test-name suffix, input path and expected motion name.
struct NameCase {
    const char* name;
    const char* path;
    const char* motion;
};

class ImportMotionName : public testing::TestWithParam<NameCase> {};

// The name is the last path part (either separator), cut before its last dot, lowered, with
// underscores removed. Without a dot it comes back as given, upper case kept, as TROT shows.
TEST_P(ImportMotionName, IsTheTableNameCutLoweredAndWithoutUnderscores) {
    EXPECT_EQ(importMotionName(GetParam().path), GetParam().motion);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ImportMotionName,
    testing::Values(NameCase{"Extension", "/data/Trot_Fast.txt", "trotfast"},
                    NameCase{"NoExtension", "/data/TROT", "TROT"},
                    NameCase{"CutBeforeTheLastDot", "Pace_A.v2.TXT", "pacea.v2"},
                    NameCase{"StoredSeparators", "D:\\data\\Walk_1.txt", "walk1"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// A trailing separator is ignored: "/home/koru/walks/" gives the same "\\walks" as the backslash
// form.
TEST(InstallFolderForm, IsTheLastComponentWithABackslash) {
    EXPECT_EQ(installFolderForm("D:\\robot\\walks"), "\\walks");
    EXPECT_EQ(installFolderForm("/home/koru/walks/"), "\\walks");
}

TEST(WalkImport, PoseFilesOfEveryOtherRecordWithTheBodyTable) {
    const std::string legs = legsTable(5);
    const std::string_view body = "1 2 3 0.5 0 0\n9 9 9 9 9 9\n";
    // Pose k takes legs record 2k and body record 2k. The native path is
    // target/Pse/walk#walk_kel_<motion>_NN.pse; the stored path is installFolderForm of the target
    // joined with backslashes.
    const std::vector<ImportedPose> poses = walkPoses(legs, &body, "/m/walks", "trot", Joints);
    ASSERT_EQ(poses.size(), 3u);
    EXPECT_EQ(poses[0].path, "/m/walks/Pse/walk#walk_kel_trot_00.pse");
    EXPECT_EQ(poses[0].storedPath, "\\walks\\Pse\\walk#walk_kel_trot_00.pse");
    EXPECT_EQ(poses[2].storedPath, "\\walks\\Pse\\walk#walk_kel_trot_02.pse");
    // From "1 2 3 0.5 0 0": the first two are negated column 6 and column 5 in degrees (0 here).
    // The third is column 4 in degrees, 0.5 x 180/3.1416 = 28.6, cut to 28. The fourth is -1000
    // plus ten times column 3, giving -970. The fifth is ten times column 1, 10, and the sixth is
    // minus ten times column 2, -20.
    EXPECT_EQ(poses[0].text, walkPoseText("0 0 28 -970 10 -20"));
    // The body table ended with the skipped second record: every body number is 0 then.
    EXPECT_EQ(poses[1].text, walkPoseText("0 0 0 -1000 0 0"));
    EXPECT_EQ(poses[2].text, walkPoseText("0 0 0 -1000 0 0"));
}

TEST(WalkImport, BodyRulesTruncateEachResultTowardZero) {
    const std::string legs = legsTable(1);
    // roll -(-0.02) x 180 / 3.1416 = 1.14; pitch -0.02 -> -1.14; height (-0.55 x 10) -> -5.
    const std::string_view body = "-0.99 0.19 -0.55 0.0 -0.02 -0.02\n";
    const std::vector<ImportedPose> poses = walkPoses(legs, &body, "/m/walks", "trot", Joints);
    ASSERT_EQ(poses.size(), 1u);
    // The other columns: 0.0 in degrees gives 0; -0.99 x 10 = -9.9 is cut to -9; -(0.19 x 10) =
    // -1.9 is cut to -1. Truncation, not rounding, is why -9.9 becomes -9 and not -10.
    EXPECT_EQ(bodyLineOf(poses[0].text), "1 -1 0 -1005 -9 -1");
}

TEST(WalkImport, MalformedBodyRecordEndsTheBodyTable) {
    const std::string legs = legsTable(5);
    const std::string_view body =
        "1 2 3 0.5 0 0\n9 9 9 9 9 9\n1 2 x 0 0 0\n9 9 9 9 9 9\n1 2 3 0.5 0 0\n";
    const std::vector<ImportedPose> poses = walkPoses(legs, &body, "/m/walks", "trot", Joints);
    ASSERT_EQ(poses.size(), 3u);
    EXPECT_EQ(bodyLineOf(poses[0].text), "0 0 28 -970 10 -20");
    EXPECT_EQ(bodyLineOf(poses[1].text), "0 0 0 -1000 0 0");
    EXPECT_EQ(bodyLineOf(poses[2].text), "0 0 0 -1000 0 0");
}

// With no body table at all, the fourth number is 0, not the -1000 that a body table which ran out
// gives.
TEST(WalkImport, WithoutBodyTableTheBodyLineIsZeros) {
    const std::string legs = legsTable(3);
    const std::vector<ImportedPose> poses = walkPoses(legs, nullptr, "/m/walks", "trot", Joints);
    ASSERT_EQ(poses.size(), 2u);
    EXPECT_EQ(poses[1].text, walkPoseText("0 0 0 0 0 0"));
}

struct BadRecordCase {
    const char* name;
    const char* record;
};

class WalkImportBadRecord : public testing::TestWithParam<BadRecordCase> {};

TEST_P(WalkImportBadRecord, EndsTheReadingWithTheEarlierPosesKept) {
    // Records 0 to 2 are good and record 3 is bad, so poses come from records 0 and 2 only; the
    // three good records after the bad one must never be read.
    const std::string legs = legsTable(3) + GetParam().record + "\n" + legsTable(3);
    const std::vector<ImportedPose> poses = walkPoses(legs, nullptr, "/m/w", "t", Joints);
    ASSERT_EQ(poses.size(), 2u);
    EXPECT_EQ(poses[1].text, walkPoseText("0 0 0 0 0 0"));
}

// Each record breaks one rule: only eleven numbers; 12.5 is not whole; x is not a number;
// 2147483648 is one past the largest 32-bit signed int.
INSTANTIATE_TEST_SUITE_P(
    Records, WalkImportBadRecord,
    testing::Values(BadRecordCase{"ElevenNumbers", "1 2 3 4 5 6 7 8 9 10 11"},
                    BadRecordCase{"NotAWholeNumber", "1 2 3 4 5 6 7 8 9 10 11 12.5"},
                    BadRecordCase{"NotANumber", "1 2 3 4 5 x 7 8 9 10 11 12"},
                    BadRecordCase{"PastThirtyTwoBits", "1 2 3 4 5 6 7 8 9 10 11 2147483648"}),
    [](const testing::TestParamInfo<BadRecordCase>& info) { return std::string(info.param.name); });

TEST(WalkImport, BlankLinesAndCarriageReturnsAreNoRecords) {
    // Two blank lines (one only spaces) and CR before LF. Three records remain and poses come from
    // the first and third, so blank lines don't shift the every-other count.
    const std::string legs = "\r\n" + LegsRecord0 + "  \n1 2 3 4 5 6 7 8 9 10 11 12\r\n" +
                             LegsRecord0.substr(0, LegsRecord0.size() - 1) + "\r\n";
    EXPECT_EQ(walkPoses(legs, nullptr, "/m/w", "t", Joints).size(), 2u);
}

TEST(JointDataImport, EveryRecordAsReadUntilOneOfNineteenNumbers) {
    std::string table;
    for (int r = 0; r < 2; ++r) {
        table += "12.5 -0.1";
        for (int c = 2; c < 20; ++c)
            table += " " + std::to_string(c);
        table += "\n";
    }
    // Two twenty-number records, one nineteen-number record, then the two again. Reading stops at
    // the short record, so the last two never become poses even though they are well formed.
    table += "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n" + table;
    const std::vector<ImportedPose> poses = jointDataPoses(table, "/m/data", "sit", Joints);
    ASSERT_EQ(poses.size(), 2u);
    // Unlike a walk, every record is a pose and the file name is just <motion>_NN.pse.
    EXPECT_EQ(poses[1].path, "/m/data/Pse/sit_01.pse");
    EXPECT_EQ(poses[1].storedPath, "\\data\\Pse\\sit_01.pse");
    // The body line is all zeros; each of the 20 values is printed with six decimals after its
    // joint name and " ,".
    std::string expected = "#VELDKPF V1.2\n0 0 0 0 0 0\n20\n";
    const char* values[20] = {"12.500000", "-0.100000", "2.000000",  "3.000000",  "4.000000",
                              "5.000000",  "6.000000",  "7.000000",  "8.000000",  "9.000000",
                              "10.000000", "11.000000", "12.000000", "13.000000", "14.000000",
                              "15.000000", "16.000000", "17.000000", "18.000000", "19.000000"};
    for (int i = 0; i < 20; ++i)
        expected += Joints[static_cast<std::size_t>(i)] + " ,\n" + values[i] + "\n";
    EXPECT_EQ(poses[0].text, expected);
}

// Pose numbers are zero-padded to two digits; the 101st pose gets 100, neither cut nor padded
// further.
TEST(JointDataImport, PastOneHundredPosesTheNumbersTakeThreeDigits) {
    std::string table;
    for (int r = 0; r < 101; ++r)
        table += "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    const std::vector<ImportedPose> poses = jointDataPoses(table, "/m/data", "sit", Joints);
    ASSERT_EQ(poses.size(), 101u);
    EXPECT_EQ(poses[99].storedPath, "\\data\\Pse\\sit_99.pse");
    EXPECT_EQ(poses[100].storedPath, "\\data\\Pse\\sit_100.pse");
}

TEST(ImportKeyframeFile, ListsThePosesWithoutInBetweenFrames) {
    const std::string legs = legsTable(5);
    const std::vector<ImportedPose> poses =
        walkPoses(legs, nullptr, "D:\\robot\\walks", "trot", Joints);
    // The count line comes first, then for each pose its stored path and the Zeros line; every
    // pose after the first is preceded by an interval line of 0.
    EXPECT_EQ(importKeyframeText(poses, 3), "3\n"
                                            "\\walks\\Pse\\walk#walk_kel_trot_00.pse\n" +
                                                Zeros +
                                                "0\n"
                                                "\\walks\\Pse\\walk#walk_kel_trot_01.pse\n" +
                                                Zeros +
                                                "0\n"
                                                "\\walks\\Pse\\walk#walk_kel_trot_02.pse\n" +
                                                Zeros);
    // The second argument sets how many poses are listed: with 0 only the count line is written,
    // though three poses were given.
    EXPECT_EQ(importKeyframeText(poses, 0), "0\n");
}

class InstallImport : public testing::Test {
protected:
    // The install folder is created up front; its Kfm and Pse subfolders are left for the import
    // to make.
    InstallImport() { fs::create_directories(target()); }
    std::string put(const std::string& name, const std::string& text) {
        writeFileWhole(scratch.file(name), text);
        return scratch.file(name);
    }
    std::string target() const { return scratch.file("walks"); }
    // Pads with one zero, so it names the right file only for n below 10.
    std::string pose(int n) const {
        return target() + "/Pse/walk#walk_kel_trot_0" + std::to_string(n) + ".pse";
    }
    std::string keyframeFile() const { return target() + "/Kfm/walk#walk_kel_trot.kfm"; }

    ScratchFolder scratch;
    RecordingPrompter prompter;
};

TEST_F(InstallImport, WalkWritesThePosesAndTheKeyframeFile) {
    const std::string legs = put("Trot.txt", legsTable(5));
    const std::string body = put("body.txt", "1 2 3 0.5 0 0\n");
    const ImportOutcome outcome = installWalkMotion(prompter, legs, body, target(), Joints);
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.posesWritten, 3u);
    EXPECT_TRUE(outcome.keyframeFileWritten);
    EXPECT_TRUE(prompter.entries.empty());
    // Pose 2 gets the -1000 body line because the one-record body table ran out, and a table that
    // simply ends gives no message, unlike a malformed body line.
    EXPECT_EQ(contents(pose(0)), walkPoseText("0 0 28 -970 10 -20"));
    EXPECT_EQ(contents(pose(2)), walkPoseText("0 0 0 -1000 0 0"));
    const std::string kfm = contents(keyframeFile());
    EXPECT_EQ(kfm.substr(0, 2), "3\n");
    EXPECT_NE(kfm.find("0\n\\walks\\Pse\\walk#walk_kel_trot_02.pse\n" + Zeros), std::string::npos);
}

TEST_F(InstallImport, ExistingKeyframeFileAnsweredNoWritesNothing) {
    const std::string legs = put("Trot.txt", legsTable(1));
    fs::create_directories(target() + "/Kfm");
    writeFileWhole(keyframeFile(), "old");
    // No to the overwrite question must stop everything: the question comes before any pose is
    // written, so the old keyframe file stays and no pose exists.
    prompter.answers.push_back(false);
    EXPECT_FALSE(installWalkMotion(prompter, legs, std::nullopt, target(), Joints).started);
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{"File " + keyframeFile() + " exists, Overwrite it?"});
    EXPECT_EQ(contents(keyframeFile()), "old");
    EXPECT_FALSE(fs::exists(pose(0)));
}

TEST_F(InstallImport, UnreadableBodyTableWritesNoPose) {
    const std::string legs = put("Trot.txt", legsTable(1));
    const std::string body = scratch.file("missing.txt");
    // The missing body file is reported as a warning before anything is written, and the import
    // does not start.
    EXPECT_FALSE(installWalkMotion(prompter, legs, body, target(), Joints).started);
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Can't open file: " + body});
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(fs::exists(pose(0)));
    EXPECT_FALSE(fs::exists(keyframeFile()));
}

TEST_F(InstallImport, KeyframeFileThatCannotBeCreatedWritesNoPose) {
    const std::string legs = put("Trot.txt", legsTable(1));
    // A plain file named Kfm makes creating the keyframe file fail with ENOTDIR. The error text
    // comes first, then "Can't open file". No pose exists afterwards, because the keyframe file is
    // opened before any pose is written.
    writeFileWhole(target() + "/Kfm", "a file where the folder should be");
    EXPECT_FALSE(installWalkMotion(prompter, legs, std::nullopt, target(), Joints).started);
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{std::strerror(ENOTDIR),
                                                          "Can't open file: " + keyframeFile()}));
    EXPECT_FALSE(fs::exists(pose(0)));
}

TEST_F(InstallImport, PoseThatCannotBeWrittenEndsTheImportWithThePosesBefore) {
    const std::string legs = put("Trot.txt", legsTable(5));
    // The directory in pose 1's place makes its open fail with EISDIR. The import stops there, so
    // pose 2 never exists, and the keyframe file lists only pose 0 with a count of 1.
    fs::create_directories(pose(1)); // a folder in the second pose's place
    const ImportOutcome outcome = installWalkMotion(prompter, legs, std::nullopt, target(), Joints);
    EXPECT_EQ(outcome.posesWritten, 1u);
    EXPECT_TRUE(outcome.keyframeFileWritten);
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{std::strerror(EISDIR), "Can't open file: " + pose(1)}));
    EXPECT_FALSE(fs::exists(pose(2)));
    EXPECT_EQ(contents(keyframeFile()), "1\n\\walks\\Pse\\walk#walk_kel_trot_00.pse\n" + Zeros);
}

TEST_F(InstallImport, WalkCommandRemembersItsFolders) {
    const std::string legs = put("Trot.txt", legsTable(1));
    MemorySettings settings;
    settings.setString("4000FILE", "WalkData", "/start/");
    // The second file dialog (body table) is cancelled with nullopt. That only drops the body
    // table, so pose 0 has the all-zero body line, and the legs table still becomes a motion.
    prompter.files = {legs, std::nullopt};
    prompter.folders = {target()};
    const ImportOutcome outcome = makeWalkMotion(prompter, settings, Joints);
    EXPECT_EQ(outcome.posesWritten, 1u);
    ASSERT_EQ(prompter.fileDialogs.size(), 2u);
    EXPECT_EQ(prompter.fileDialogs[0].filter,
              "Legs Data Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    // The legs dialog starts in the stored WalkData folder. The body dialog then starts in the
    // legs file's folder with a trailing slash, and that folder replaces WalkData; WalkMtn keeps
    // the chosen install folder as given.
    EXPECT_EQ(prompter.fileDialogs[0].startFolder, "/start/");
    EXPECT_EQ(prompter.fileDialogs[1].filter,
              "Body Data Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    EXPECT_EQ(prompter.fileDialogs[1].startFolder, scratch.path().string() + "/");
    EXPECT_EQ(settings.getString("4000FILE", "WalkData", ""), scratch.path().string() + "/");
    EXPECT_EQ(settings.getString("4000FILE", "WalkMtn", ""), target());
    EXPECT_EQ(contents(pose(0)), walkPoseText("0 0 0 0 0 0"));
}

TEST_F(InstallImport, JointDataCommandWritesItsMotion) {
    std::string record;
    for (int c = 0; c < 20; ++c)
        record += "1 ";
    // "Sit_Down.txt" gives the motion name sitdown, used for both the keyframe file and the pose
    // names.
    const std::string table = put("Sit_Down.txt", record + "\n" + record + "\n");
    MemorySettings settings;
    prompter.files = {table};
    prompter.folders = {target()};
    const ImportOutcome outcome = makeMotionFromJointData(prompter, settings, Joints);
    EXPECT_EQ(outcome.posesWritten, 2u);
    EXPECT_EQ(prompter.fileDialogs[0].filter,
              "Joint Data Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    EXPECT_EQ(settings.getString("4000FILE", "JointData", ""), scratch.path().string() + "/");
    EXPECT_EQ(settings.getString("4000FILE", "JointMtn", ""), target());
    EXPECT_EQ(contents(target() + "/Kfm/sitdown.kfm"), "2\n\\walks\\Pse\\sitdown_00.pse\n" + Zeros +
                                                           "0\n\\walks\\Pse\\sitdown_01.pse\n" +
                                                           Zeros);
    EXPECT_TRUE(fs::exists(target() + "/Pse/sitdown_01.pse"));
}

namespace {

// A twenty-number record whose first field is chosen, so a bad value can sit exactly where reading
// must stop.
std::string jointRecord(const std::string& first) {
    std::string record = first;
    for (int c = 1; c < 20; ++c)
        record += " 1";
    return record + "\n";
}

struct TableEndCase {
    const char* name;
    std::string table;
    std::size_t poses;
    // With %s for the table's path; empty: nothing is said.
    std::string message;
};

// Lets gtest print a case by its name alone rather than by its whole table text.
void PrintTo(const TableEndCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Parameterised over TableEndCase while keeping InstallImport's scratch target and prompter.
class JointDataTableEnd : public InstallImport, public testing::WithParamInterface<TableEndCase> {};

} // namespace

TEST_P(JointDataTableEnd, NamesTheLineThatEndedTheReadingAndWritesOnlyWhatWasRead) {
    const std::string table = put("Sit.txt", GetParam().table);
    const std::string keyframe = target() + "/Kfm/sit.kfm";
    const ImportOutcome outcome = installJointDataMotion(prompter, table, target(), Joints);
    EXPECT_EQ(outcome.posesWritten, GetParam().poses);
    std::vector<std::string> told;
    if (!GetParam().message.empty()) {
        std::string message = GetParam().message;
        // Puts the table's path in place of %s before comparing the message.
        message.replace(message.find("%s"), 2, table);
        told.push_back(message);
    }
    EXPECT_EQ(prompter.texts(), told);
    // Every message this import gives about a table's end is a warning.
    for (const RecordingPrompter::Entry& entry : prompter.entries)
        EXPECT_EQ(entry.icon, MessageIcon::Warning);
    if (GetParam().poses == 0) {
        EXPECT_FALSE(outcome.keyframeFileWritten);
        EXPECT_FALSE(fs::exists(keyframe));
        // Nothing was written, not even the install folder's subfolders.
        EXPECT_FALSE(fs::exists(target() + "/Pse"));
    } else {
        EXPECT_EQ(contents(keyframe).substr(0, 2), std::to_string(GetParam().poses) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, JointDataTableEnd,
    testing::Values(
        TableEndCase{"ReadToItsEnd", jointRecord("1") + jointRecord("2"), 2, ""},
        TableEndCase{"FirstRecordNotANumber", jointRecord("nan") + jointRecord("1"), 0,
                     "Line 1 of %s is not a record of 20 numbers. No motion was written."},
        TableEndCase{"FirstRecordPastAFloat", jointRecord("1e400") + jointRecord("1"), 0,
                     "Line 1 of %s is not a record of 20 numbers. No motion was written."},
        TableEndCase{"BadRecordInTheMiddle",
                     jointRecord("1") + "\n" + jointRecord("2") +
                         "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19\n" + jointRecord("3"),
                     2,
                     "Line 4 of %s is not a record of 20 numbers. The motion holds the 2 poses "
                     "read before it."},
        TableEndCase{"OnePoseBeforeTheBadRecord", jointRecord("1") + jointRecord("x"), 1,
                     "Line 2 of %s is not a record of 20 numbers. The motion holds the 1 pose "
                     "read before it."},
        TableEndCase{"EmptyTable", "\n  \n", 0,
                     "No record was read from %s. No motion was written."}),
    [](const testing::TestParamInfo<TableEndCase>& info) { return std::string(info.param.name); });

TEST_F(InstallImport, ABadRecordAfterAFailedPoseWriteCountsOnlyThePosesWritten) {
    const std::string table =
        put("Sit.txt", jointRecord("1") + jointRecord("2") + jointRecord("3") + jointRecord("x"));
    // The second pose file cannot be created, as on a full disk.
    fileCalls::failNth(FileCall::Create, 2, ENOSPC);
    const ImportOutcome outcome = installJointDataMotion(prompter, table, target(), Joints);
    fileCalls::clearFailures();
    EXPECT_EQ(outcome.posesWritten, 1u);
    // Three messages: the error text, then one not checked here, then the line message.
    ASSERT_EQ(prompter.texts().size(), 3u);
    EXPECT_EQ(prompter.texts()[0], std::strerror(ENOSPC));
    EXPECT_EQ(prompter.texts()[2], "Line 4 of " + table +
                                       " is not a record of 20 numbers. The motion holds the 1 "
                                       "pose read before it.");
    EXPECT_EQ(contents(target() + "/Kfm/sit.kfm").substr(0, 2), "1\n");
}

TEST_F(InstallImport, AKeyframeFileThatCannotBeWrittenIsToldAloneAfterAWholeTable) {
    const std::string table = put("Sit.txt", jointRecord("1") + jointRecord("2"));
    const std::string keyframe = target() + "/Kfm/sit.kfm";
    // The two pose files, then the keyframe file, which cannot be created.
    fileCalls::failNth(FileCall::Create, 3, ENOSPC);
    installJointDataMotion(prompter, table, target(), Joints);
    fileCalls::clearFailures();
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{std::strerror(ENOSPC), "Can't open file: " + keyframe}));
}

TEST_F(InstallImport, WalkNamesTheLegsLineThatEndedTheReading) {
    // Lines 1 and 3 are used, line 2 skipped; line 4 ends the reading.
    const std::string legs =
        put("Trot.txt", legsTable(3) + "1 2 3 4 5 6 7 8 9 10 11 nan\n" + legsTable(2));
    const ImportOutcome outcome = installWalkMotion(prompter, legs, std::nullopt, target(), Joints);
    EXPECT_EQ(outcome.posesWritten, 2u);
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{"Line 4 of " + legs +
                                       " is not a record of 12 numbers. The motion holds the 2 "
                                       "poses read before it."});
    EXPECT_EQ(contents(keyframeFile()).substr(0, 2), "2\n");
}

TEST_F(InstallImport, WalkWithABadFirstLegsRecordWritesNothing) {
    // A bad first legs record stops the walk before the keyframe file is opened, so neither the
    // keyframe file nor any pose exists.
    const std::string legs = put("Trot.txt", "1e400 0 0 0 0 0 0 0 0 0 0 0\n" + legsTable(3));
    const ImportOutcome outcome = installWalkMotion(prompter, legs, std::nullopt, target(), Joints);
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{"Line 1 of " + legs +
                                       " is not a record of 12 numbers. No motion was written."});
    EXPECT_FALSE(fs::exists(keyframeFile()));
    EXPECT_FALSE(fs::exists(pose(0)));
}

TEST_F(InstallImport, WalkNamesTheBodyLineThatEndedTheBodyTable) {
    const std::string legs = put("Trot.txt", legsTable(5));
    const std::string body = put("body.txt", "1 2 3 0.5 0 0\n9 9 9 9 9 9\n1 2 x 0 0 0\n");
    const ImportOutcome outcome = installWalkMotion(prompter, legs, body, target(), Joints);
    EXPECT_EQ(outcome.posesWritten, 3u);
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{"Line 3 of " + body +
                                       " is not a record of 6 numbers. The poses from there on "
                                       "have body numbers of 0."});
    EXPECT_EQ(contents(pose(1)), walkPoseText("0 0 0 -1000 0 0"));
}
