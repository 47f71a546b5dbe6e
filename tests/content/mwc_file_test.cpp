/*
 * Checks the MWC compiler. compileMwcText turns mwc.cfg text into VRN-5.MWC bytes, parsed tables,
 * a stop reason and messages, and compileMwcFile reads a configuration and writes the bytes beside
 * it. Expected bytes are space-separated hex compared with hexBytes of the output: a 16-byte
 * header, a 12-byte record per entry, and per command 24 fixed bytes, a one-byte name length and
 * the name. Refused input is checked through the partial bytes, the MwcStop value and the message
 * text. Also covers cmAgentCode, mwcClipboardText, previewChooserItems and mwcOutputPath.
 */
#include "content/MwcFile.h"

#include "ContentTempFolder.h"
#include "support/ByteText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

// "MWCM", version 1, 0, then N and M.
std::string header(const char* n, const char* m) {
    // With empty counts, substr(0, 23) keeps only the eight fixed bytes (8 × 3 − 1 = 23
    // characters), which is all a text refused at its counts produces.
    return std::string("4d 57 43 4d 01 00 00 00 ") + n + " " + m;
}

// cmagentMOTIONPERFORMER a_walk with p1 1, p2 2, p3 0x10, p4 010, p5 5.
const char* const WalkCommandLine = "cmagentMOTIONPERFORMER a_walk 1 2 0x10 010 5\n";
const char* const WalkCommand = "43 4d 41 43 10 10 00 00 "             // "CMAC", agent 0x1010
                                "01 00 00 00 10 00 00 00 08 00 00 00 " // p1, p3, p4 as u32
                                "02 00 05 00 "                         // p2, p5 as u16
                                "06 61 5f 77 61 6c 6b";                // length 6, "a_walk"

// For refused text, bytes hold the output only as far as compilation got before it stopped.
struct CompileCase {
    const char* name;
    std::string text;
    std::string bytes; // hex; the bytes as far as they were built
    MwcStop stop;
    std::vector<std::string> messages;
};

std::string oneWalkEntry() {
    // One entry with content ID 100 (0x64, so "64 00 00 00") and one walk command. Both of the
    // first two cases expect these bytes.
    return header("01 00 00 00", "01 00 00 00") + " 4d 43 49 44 64 00 00 00 01 00 00 00 " +
           WalkCommand;
}

// 63 characters is the longest name that is accepted; 64 gives FileFormat.
const std::string Name63(63, 'n');
const std::string Name64(64, 'n');

std::vector<CompileCase> compileCases() {
    // Worked values among the accepted cases: -1 becomes ff ff ff ff as a u32 and ff ff as a u16.
    // 0x12345 in a u16 slot keeps only 0x2345, written 45 23. 42 is written 2a. A first line
    // longer than the part read as the header line lets its tail, "0 3", be read as the counts. An
    // unknown agent is written with code zero and reported, but compilation goes on.
    return {
        {"OneEntryOneCommand",
         std::string("#MWC 1.0\n1 1\n100 1\n") + WalkCommandLine,
         oneWalkEntry(),
         MwcStop::None,
         {}},
        {"FieldsOverSeveralLinesReadAsOneStream",
         "#MWC 1.0\r\n1\r\n1\r\n100\n1\ncmagentMOTIONPERFORMER\na_walk\n1\n2\n0x10\n010\n5",
         oneWalkEntry(),
         MwcStop::None,
         {}},
        {"NoEntriesGivesTheSixteenByteFile",
         "#MWC 1.0\n0 7\n",
         header("00 00 00 00", "07 00 00 00"),
         MwcStop::None,
         {}},
        {"EntryWithoutCommands",
         "#MWC 1.0\n1 0\n42 0\n",
         header("01 00 00 00", "00 00 00 00") + " 4d 43 49 44 2a 00 00 00 00 00 00 00",
         MwcStop::None,
         {}},
        {"PartsOfAPlainCommandInTheRobotsOrder",
         "#MWC 1.0\n1 1\n7 1\ncmagentFACELIGHT x 1 1 0x0 0x0 0\n",
         header("01 00 00 00", "01 00 00 00") + " 4d 43 49 44 07 00 00 00 01 00 00 00 "
                                                "43 4d 41 43 30 30 00 00 01 00 00 00 00 00 00 00 "
                                                "00 00 00 00 01 00 00 00 01 78",
         MwcStop::None,
         {}},
        {"MinusOneAndWideParametersKeepTheirLowBits",
         "#MWC 1.0\n1 1\n-1 1\ncmagentBACKLIGHT b -1 -1 0X1f 4294967295 0x12345\n",
         header("01 00 00 00", "01 00 00 00") + " 4d 43 49 44 ff ff ff ff 01 00 00 00 "
                                                "43 4d 41 43 70 30 00 00 ff ff ff ff 1f 00 00 00 "
                                                "ff ff ff ff ff ff 45 23 01 62",
         MwcStop::None,
         {}},
        {"LowestSignedParameterIsAccepted",
         "#MWC 1.0\n1 1\n1 1\ncmagentSPOTLIGHT s -2147483648 0 0 0 0\n",
         header("01 00 00 00", "01 00 00 00") + " 4d 43 49 44 01 00 00 00 01 00 00 00 "
                                                "43 4d 41 43 02 30 00 00 00 00 00 80 00 00 00 00 "
                                                "00 00 00 00 00 00 00 00 01 73",
         MwcStop::None,
         {}},
        {"UnknownAgentGivesCodeZeroAndGoesOn",
         "#MWC 1.0\n1 1\n1 1\ncmagentmotionperformer m 0 0 0 0 0\n",
         header("01 00 00 00", "01 00 00 00") + " 4d 43 49 44 01 00 00 00 01 00 00 00 "
                                                "43 4d 41 43 00 00 00 00 00 00 00 00 00 00 00 00 "
                                                "00 00 00 00 00 00 00 00 01 6d",
         MwcStop::None,
         {"Unknown CMAgentID: cmagentmotionperformer "}},
        {"FirstCommandPastTheDeclaredCountStops",
         "#MWC 1.0\n1 1\n5 2\ncmagentLIVELIGHT a 0 0 0 0 0\ncmagentLIVELIGHT b 0 0 0 0 0\n",
         header("01 00 00 00", "01 00 00 00") + " 4d 43 49 44 05 00 00 00 02 00 00 00 "
                                                "43 4d 41 43 03 30 00 00 00 00 00 00 00 00 00 00 "
                                                "00 00 00 00 00 00 00 00 01 61",
         MwcStop::CommandsShort,
         {"Error: Number of CMAgent Command seems short"}},
        {"LongFirstLineGoesOnAsFields",
         "#" + std::string(510, 'x') + "0 3\n",
         header("00 00 00 00", "03 00 00 00"),
         MwcStop::None,
         {}},
        {"NameOfSixtyThreeCharactersFits",
         "#MWC 1.0\n1 1\n1 1\ncmagentEARLIGHT " + Name63 + " 0 0 0 0 0\n",
         header("01 00 00 00", "01 00 00 00") +
             " 4d 43 49 44 01 00 00 00 01 00 00 00 "
             "43 4d 41 43 60 30 00 00 00 00 00 00 00 00 00 00 "
             "00 00 00 00 00 00 00 00 3f" +
             [] {
                 // After the length byte 3f (63), one 6e byte follows for each of the 63 name
                 // characters.
                 std::string names;
                 for (int i = 0; i < 63; ++i)
                     names += " 6e";
                 return names;
             }(),
         MwcStop::None,
         {}},
        // Refused input.
        {"EmptyTextCannotBeRead", "", "", MwcStop::CannotReadLine, {"Error: Can't read file"}},
        {"MissingCounts",
         "#MWC 1.0\n",
         header("", "").substr(0, 23),
         MwcStop::CannotGetCounts,
         {"!!! Error: Can't get num of mwc, cmac"}},
        {"NegativeEntryCount",
         "#MWC 1.0\n-1 0\n",
         header("", "").substr(0, 23),
         MwcStop::CannotGetCounts,
         {"!!! Error: Can't get num of mwc, cmac"}},
        {"NegativeCommandTotal",
         "#MWC 1.0\n1 -1\n",
         header("", "").substr(0, 23),
         MwcStop::CannotGetCounts,
         {"!!! Error: Can't get num of mwc, cmac"}},
        {"CountOutsideThirtyTwoBits",
         "#MWC 1.0\n4294967296 0\n",
         header("", "").substr(0, 23),
         MwcStop::FileFormat,
         {"FileFormat Error"}},
        {"NegativeCommandCountOfAnEntry",
         "#MWC 1.0\n2 1\n1 -1\n2 1\ncmagentLIVELIGHT a 0 0 0 0 0\n",
         header("02 00 00 00", "01 00 00 00"),
         MwcStop::FileFormat,
         {"FileFormat Error"}},
        {"CommandCountBeyondSignedThirtyTwoBits",
         "#MWC 1.0\n1 1\n3 2147483648\n",
         header("01 00 00 00", "01 00 00 00"),
         MwcStop::FileFormat,
         {"FileFormat Error"}},
        {"HexadecimalContentIdIsNotDecimal",
         "#MWC 1.0\n1 0\n0x10 0\n",
         header("01 00 00 00", "00 00 00 00"),
         MwcStop::FileFormat,
         {"FileFormat Error"}},
        {"AgentNameOfSixtyFourCharacters",
         "#MWC 1.0\n1 1\n1 1\n" + Name64 + " a 0 0 0 0 0\n",
         header("01 00 00 00", "01 00 00 00") + " 4d 43 49 44 01 00 00 00 01 00 00 00",
         MwcStop::FileFormat,
         {"FileFormat Error"}},
        {"FileNameOfSixtyFourCharacters",
         "#MWC 1.0\n1 1\n1 1\ncmagentEARLIGHT " + Name64 + " 0 0 0 0 0\n",
         header("01 00 00 00", "01 00 00 00") + " 4d 43 49 44 01 00 00 00 01 00 00 00",
         MwcStop::FileFormat,
         {"FileFormat Error"}},
        {"ParameterBeyondThirtyTwoBits",
         "#MWC 1.0\n1 1\n1 1\ncmagentEARLIGHT e 0 0 0x100000000 0 0\n",
         header("01 00 00 00", "01 00 00 00") + " 4d 43 49 44 01 00 00 00 01 00 00 00",
         MwcStop::FileFormat,
         {"FileFormat Error"}},
        {"ParameterBelowThirtyTwoBits",
         "#MWC 1.0\n1 1\n1 1\ncmagentEARLIGHT e -2147483649 0 0 0 0\n",
         header("01 00 00 00", "01 00 00 00") + " 4d 43 49 44 01 00 00 00 01 00 00 00",
         MwcStop::FileFormat,
         {"FileFormat Error"}},
        {"CommandCutShort",
         "#MWC 1.0\n1 1\n1 1\ncmagentEARLIGHT e 0 0\n",
         header("01 00 00 00", "01 00 00 00") + " 4d 43 49 44 01 00 00 00 01 00 00 00",
         MwcStop::FileFormat,
         {"FileFormat Error"}},
        {"FewerEntriesThanDeclared",
         "#MWC 1.0\n2 0\n1 0\n",
         header("02 00 00 00", "00 00 00 00") + " 4d 43 49 44 01 00 00 00 00 00 00 00",
         MwcStop::FileFormat,
         {"FileFormat Error"}},
    };
}

class CompileMwcText : public testing::TestWithParam<CompileCase> {};

// Refused ranges shown by the cases: parameters go from -2147483648 to 4294967295. A header count
// of 2^32 and an entry's command count of 2^31 give FileFormat, while a negative header count
// gives CannotGetCounts. Content IDs must be decimal. A command beyond the declared total gives
// CommandsShort.
TEST_P(CompileMwcText, GivesTheBytesAndMessages) {
    const CompileCase& c = GetParam();
    const MwcCompilation result = compileMwcText(c.text);
    EXPECT_EQ(hexBytes(result.bytes), c.bytes);
    EXPECT_EQ(result.stop, c.stop);
    EXPECT_EQ(result.messages, c.messages);
}

// Each instance is named after its case, so a failure names the case.
INSTANTIATE_TEST_SUITE_P(Cases, CompileMwcText, testing::ValuesIn(compileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompileMwcTables, EntriesStartWhereThePreviousCommandsEnd) {
    const MwcCompilation result = compileMwcText("#MWC 1.0\n3 3\n"
                                                 "10 2\ncmagentMODELIGHT a 3 0 0 0 0\n"
                                                 "cmagentTAILLIGHT b 0 0 0 0 0\n"
                                                 "9 0\n"
                                                 "20 1\ncmagentSOUNDPERFORMER c 1 2 3 4 5\n");
    ASSERT_TRUE(result.complete());
    EXPECT_EQ(result.tables.declaredEntries, 3u);
    EXPECT_EQ(result.tables.declaredCommands, 3u);
    // The third field is where an entry's commands start, the running sum of earlier counts: 0,
    // then 0 + 2 = 2, then 2 + 0 = 2.
    const std::vector<MwcIdEntry> entries = {{10, 2, 0}, {9, 0, 2}, {20, 1, 2}};
    EXPECT_EQ(result.tables.entries, entries);
    ASSERT_EQ(result.tables.commands.size(), 3u);
    EXPECT_EQ(result.tables.commands[0], (CMAgentCommand{"cmagentMODELIGHT", "a", 3, 0, 0, 0, 0}));
    // Kept as p1, p3, p4, p2, p5.
    EXPECT_EQ(result.tables.commands[2],
              (CMAgentCommand{"cmagentSOUNDPERFORMER", "c", 1, 3, 4, 2, 5}));
    // Sorted as text, so "10" comes before "9".
    EXPECT_EQ(previewChooserItems(result.tables), (std::vector<std::string>{"10", "20", "9"}));
}

TEST(CompileMwcTables, AStoppedCompilationKeepsTheRowsReadSoFar) {
    const MwcCompilation result =
        compileMwcText("#MWC 1.0\n2 1\n4 1\ncmagentLIVELIGHT a 0 0 0 0 0\n4 1\n"
                       "cmagentLIVELIGHT b 0 0 0 0 0\n");
    // The header declares one command in total, so the second entry's command stops the run. Both
    // entries were already read, but only the first command is kept.
    EXPECT_EQ(result.stop, MwcStop::CommandsShort);
    EXPECT_EQ(result.tables.entries.size(), 2u);
    EXPECT_EQ(result.tables.commands.size(), 1u);
    // Two entries of the same content ID both show.
    EXPECT_EQ(previewChooserItems(result.tables), (std::vector<std::string>{"4", "4"}));
}

// Lookup is by exact name. A name with extra letters and an empty name find nothing, and the
// lower-case name in the compile cases is not found either.
TEST(CMAgentCode, EveryNameOfTheTableHasItsCode) {
    const std::pair<const char*, std::uint32_t> names[] = {
        {"cmagentTEACHINGMOTIONRECORDER", 0x1000},
        {"cmagentMOTIONPERFORMER", 0x1010},
        {"cmagentMOUTHPERFORMER", 0x1020},
        {"cmagentHEADPERFORMER", 0x1030},
        {"cmagentLEGPERFORMER", 0x1040},
        {"cmagentTAILPERFORMER", 0x1050},
        {"cmagentEARPERFORMER", 0x1060},
        {"cmagentRECOVERYPERFORMER", 0x1100},
        {"cmagentBITEENGINE", 0x1120},
        {"cmagentHEADMOTIONGENERATOR", 0x1130},
        {"cmagentLOCOMOTIONGENERATOR", 0x1140},
        {"cmagentSOUNDPERFORMER", 0x2010},
        {"cmagentMODELIGHT", 0x3000},
        {"cmagentFACELIGHT", 0x3030},
        {"cmagentTAILLIGHT", 0x3050},
        {"cmagentABLEINFORMATION", 0x8000},
        {"cmagentPOWERPOSTUREMANAGER", 0x9000},
        {"cmagentSOUNDGENERATOR", 0x2100},
        {"cmagentMOUTHLIGHT", 0x3020},
        {"cmagentEARLIGHT", 0x3060},
        {"cmagentBACKLIGHT", 0x3070},
        {"cmagentSPOTLIGHT", 0x3002},
        {"cmagentLIVELIGHT", 0x3003},
        {"cmagentBITEENGINELIGHT", 0x3120}};
    for (const auto& [name, code] : names)
        EXPECT_EQ(cmAgentCode(name), code) << name;
    EXPECT_EQ(cmAgentCode("cmagentBITEENGINELIGHTS"), std::nullopt);
    EXPECT_EQ(cmAgentCode(""), std::nullopt);
}

TEST(MwcClipboardText, DroppedMotionAloneGivesFourLinesThatCompileBack) {
    // With only a motion, the text is one entry with content ID 9000 and one MOTIONPERFORMER
    // command. Its name is the file name without folder or extension, with "a_" in front. Lines
    // end in \r\n.
    const std::string text = mwcClipboardText("/home/user/motions/walk.kfm", "", "");
    EXPECT_EQ(text, "#MWC 1.0\r\n1 1\r\n9000 1\r\n"
                    "cmagentMOTIONPERFORMER a_walk 1 1 0x0 0x0 0\r\n");
    const MwcCompilation result = compileMwcText(text);
    EXPECT_TRUE(result.messages.empty());
    // Content ID 9000 is 0x2328.
    EXPECT_EQ(hexBytes(result.bytes), header("01 00 00 00", "01 00 00 00") +
                                          " 4d 43 49 44 28 23 00 00 01 00 00 00 "
                                          "43 4d 41 43 10 10 00 00 01 00 00 00 "
                                          "00 00 00 00 00 00 00 00 01 00 00 00 "
                                          "06 61 5f 77 61 6c 6b");
}

TEST(MwcClipboardText, SoundAndLedAddTheirLinesCutBeforeTheFirstPoint) {
    // Folders are cut at '\' or '/', and names are cut at their first point: "sit.down" gives
    // "sit" and "bark.1" gives "bark". An LED file adds both a FACELIGHT and a BACKLIGHT line, so
    // four commands in total.
    const std::string text =
        mwcClipboardText("C:\\kfm\\sit.down.kfm", "C:\\wav\\bark.1.wav", "/media/led/blink.led");
    EXPECT_EQ(text, "#MWC 1.0\r\n1 4\r\n9000 4\r\n"
                    "cmagentMOTIONPERFORMER a_sit 1 1 0x0 0x0 0\r\n"
                    "cmagentSOUNDPERFORMER bark 1 1 0x0 0x0 0\r\n"
                    "cmagentFACELIGHT blink 1 1 0x0 0x0 0\r\n"
                    "cmagentBACKLIGHT blink 1 1 0x0 0x0 0\r\n");
    const MwcCompilation result = compileMwcText(text);
    ASSERT_TRUE(result.complete());
    EXPECT_TRUE(result.messages.empty());
    // 16 + 12, then four commands of 25 bytes and their names a_sit, bark, blink, blink.
    EXPECT_EQ(result.bytes.size(), 16u + 12u + 4u * 25u + 5u + 4u + 5u + 5u);
    // The second command starts at 16 + 12 + 30, after the first command's 25 bytes and its
    // five-letter name. Its agent word is the sound code, 0x2010.
    EXPECT_EQ(hexBytes(result.bytes.substr(16 + 12 + 30, 8)), "43 4d 41 43 10 20 00 00");
}

class CompileMwcFile : public ContentTempFolder {};

TEST_F(CompileMwcFile, WritesTheCompiledFileBesideTheConfiguration) {
    // The output is named VRN-5.MWC and placed in the configuration's folder.
    put("mwc.cfg", "#MWC 1.0\n0 7\n");
    const MwcCompilation result = compileMwcFile(at("mwc.cfg"));
    EXPECT_TRUE(result.complete());
    EXPECT_EQ(hexBytes(read("VRN-5.MWC")), header("00 00 00 00", "07 00 00 00"));
}

TEST_F(CompileMwcFile, EveryRefusedTextLeavesThePreviousFile) {
    put("VRN-5.MWC", "previous");
    // The cases are: empty text, no counts, a negative count, a negative entry count, a command
    // beyond a declared total of zero, and a parameter of 2^32. Each fails, and the earlier file
    // keeps its text, so output is written only after a complete compilation.
    for (const char* text : {"", "#MWC 1.0\n", "#MWC 1.0\n-1 0\n", "#MWC 1.0\n2 1\n1 -1\n",
                             "#MWC 1.0\n1 0\n1 1\ncmagentEARLIGHT e 0 0 0 0 0\n",
                             "#MWC 1.0\n1 1\n1 1\ncmagentEARLIGHT e 0 0 4294967296 0 0\n"}) {
        put("mwc.cfg", text);
        EXPECT_FALSE(compileMwcFile(at("mwc.cfg")).complete()) << text;
        EXPECT_EQ(read("VRN-5.MWC"), "previous") << text;
    }
}

TEST_F(CompileMwcFile, MissingConfigurationNamesItsPath) {
    // The message ends in a space after the path, and no tables are filled.
    const MwcCompilation result = compileMwcFile(at("none.cfg"));
    EXPECT_EQ(result.stop, MwcStop::CannotOpenConfiguration);
    EXPECT_EQ(result.messages,
              std::vector<std::string>{"error: Can't open mwc.cfg file:" + at("none.cfg") + " "});
    EXPECT_TRUE(result.tables.entries.empty());
}

TEST_F(CompileMwcFile, UnwritableOutputNamesItsPathBeforeAnyOtherMessage) {
    // A folder takes the output's name, so opening it fails with the system's is-a-directory text,
    // followed by the path message. The unknown agent "nobody" is never reported, so the run stops
    // before that command is read.
    put("mwc.cfg", "#MWC 1.0\n1 1\n1 1\nnobody x 0 0 0 0 0\n");
    std::filesystem::create_directory(at("VRN-5.MWC"));
    const MwcCompilation result = compileMwcFile(at("mwc.cfg"));
    EXPECT_EQ(result.stop, MwcStop::CannotOpenOutput);
    EXPECT_EQ(result.messages,
              (std::vector<std::string>{std::strerror(EISDIR),
                                        "Error: Can't open output file " + at("VRN-5.MWC") + " "}));
}

TEST(MwcOutputPath, BesideTheConfigurationOrInItsOwnFolder) {
    // The name is put after the last '/' or '\'. A bare name gives a bare output name.
    EXPECT_EQ(mwcOutputPath("/data/content/mwc.cfg"), "/data/content/VRN-5.MWC");
    EXPECT_EQ(mwcOutputPath("D:\\content\\mwc.cfg"), "D:\\content\\VRN-5.MWC");
    EXPECT_EQ(mwcOutputPath("/mwc.cfg"), "/VRN-5.MWC");
    EXPECT_EQ(mwcOutputPath("mwc.cfg"), "VRN-5.MWC");
}

} // namespace
