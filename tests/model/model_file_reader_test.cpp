// Reading the model description file: the good file, every refusal of the reader's table,
// and input that is cut short, overlong or not text at all.

#include "model/ModelFileLocation.h"
#include "model/ModelFileReader.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Fixtures = TARVIK_FIXTURE_DIR;

// Binary mode keeps the bytes, carriage returns included, exactly as stored.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits on any whitespace, so the good file becomes a token list that tests edit and rejoin.
std::vector<std::string> tokensOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;)
        tokens.push_back(token);
    return tokens;
}

// A separator follows every token, the last one too, so every rejoined text ends in whitespace.
std::string joined(const std::vector<std::string>& tokens, const std::string& separator = " ") {
    std::string text;
    for (const std::string& token : tokens)
        text += token + separator;
    return text;
}

// The good file: 5 header tokens, then 24 tokens an entry.
std::vector<std::string> goodTokens() {
    return tokensOf(fileText(Fixtures + "/model_distinct_values.dat"));
}

constexpr int Header = 5;
constexpr int EntryTokens = 24;
// Within an entry, offset 0 is the entry label, 1 the locator, 2 to 5 rotation, 6 to 9
// translation, 10 to 16 box, 17 to 20 color and 21 to 23 limit, each starting with its label.
// Example: tokenAt(7, 1) = 5 + 7 * 24 + 1 = 174.
int tokenAt(int entry, int offset) {
    return Header + entry * EntryTokens + offset;
}

// Folds either outcome into one string, "accepted" or the error's message, so a test compares both
// with one EXPECT_EQ.
std::string messageFor(const std::string& text) {
    const ModelFileReadResult result = readModelDescription(text);
    return result.description ? std::string("accepted") : modelFileMessage(result.error);
}

TEST(ModelFileReader, ReadsEveryEntryInFileOrder) {
    const ModelFileReadResult result = readModelDescription(joined(goodTokens()));
    ASSERT_TRUE(result.description);
    const PrmRecord& seventh = (*result.description)[7];
    EXPECT_EQ(seventh.rotation, (std::array<float, 3>{7, 0, 0}));
    EXPECT_EQ(seventh.translation, (std::array<float, 3>{7, 7.25f, -7}));
    EXPECT_EQ(seventh.box, (std::array<float, 6>{-1, 1, -2, 2, -3, 3}));
    EXPECT_EQ(seventh.color, (std::array<float, 3>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(seventh.limit, (std::array<float, 2>{-97, 97}));
    EXPECT_EQ((*result.description)[19].limit, (std::array<float, 2>{-109, 109}));
}

TEST(ModelFileReader, LineStructureCarriesNoMeaning) {
    EXPECT_EQ(messageFor(joined(goodTokens(), "\n")), "accepted");
    // Newlines, CR LF, tabs and blanks all work as token separators.
    EXPECT_EQ(messageFor(joined(goodTokens(), "\r\n\t ")), "accepted");
}

TEST(ModelFileReader, WhateverFollowsTheTwentiethEntryIsNotRead) {
    // Trailing tokens, control bytes among them, are never read once the twentieth entry is
    // complete.
    EXPECT_EQ(messageFor(joined(goodTokens()) + "[PRM] garbage \x01\x02"), "accepted");
}

// fault names the case, token is the index into the good token list, replacement takes its place,
// and message is the expected error text.
struct OneTokenEdit {
    std::string fault;
    int token;
    std::string replacement;
    std::string message;
};

void PrintTo(const OneTokenEdit& edit, std::ostream* os) {
    *os << edit.fault;
}

class OneTokenFromGood : public ::testing::TestWithParam<OneTokenEdit> {};

TEST_P(OneTokenFromGood, IsRefusedWithItsMessage) {
    std::vector<std::string> tokens = goodTokens();
    tokens.at(static_cast<std::size_t>(GetParam().token)) = GetParam().replacement;
    EXPECT_EQ(messageFor(joined(tokens)), GetParam().message);
}

// 256 characters, long enough that both a magic and a locator of this length are refused with
// their usual message.
const std::string LongWord(256, 'x');

// The count must be exactly the integer 20. A changed locator is refused with its entry number
// after a colon. A bad number in a section (a word, inf, nan, a value beyond float, or a
// 256-character token) is reported as that section's label error.
INSTANTIATE_TEST_SUITE_P(
    Refusals, OneTokenFromGood,
    ::testing::Values(
        OneTokenEdit{"magic", 0, "#TAMBRELL0", "TAMBRELLO file Magic Error"},
        OneTokenEdit{"magic_overlong", 0, LongWord, "TAMBRELLO file Magic Error"},
        OneTokenEdit{"version", 1, "1.00", "TAMBRELLO file Version Error"},
        OneTokenEdit{"robot_label", 2, "[KPL-4001]", "TAMBRELLO Robot LABEL Error"},
        OneTokenEdit{"count_label", 3, "[NumberOfPRM]", "TAMBRELLO Number LABEL Error"},
        OneTokenEdit{"count_19", 4, "19", "TAMBRELLO num of motors  Error"},
        OneTokenEdit{"count_21", 4, "21", "TAMBRELLO num of motors  Error"},
        OneTokenEdit{"count_word", 4, "twenty", "TAMBRELLO num of motors  Error"},
        OneTokenEdit{"count_real", 4, "20.5", "TAMBRELLO num of motors  Error"},
        OneTokenEdit{"entry_label", tokenAt(3, 0), "[PRN]", "TAMBRELLO LABEL Error"},
        OneTokenEdit{"locator_7", tokenAt(7, 1), "/r2/c1/c2/c3-Joint2:23",
                     "TAMBRELLO Number LABEL Error :7"},
        OneTokenEdit{"tail_pan_as_registered", tokenAt(19, 1), "/r6/c2-Joint2:62",
                     "TAMBRELLO Number LABEL Error :19"},
        OneTokenEdit{"locator_overlong", tokenAt(0, 1), LongWord,
                     "TAMBRELLO Number LABEL Error :0"},
        OneTokenEdit{"rotation_label", tokenAt(0, 2), "[rotation]",
                     "TAMBRELLO Rotation LABEL Error"},
        OneTokenEdit{"rotation_number_is_word", tokenAt(4, 5), "zero",
                     "TAMBRELLO Rotation LABEL Error"},
        OneTokenEdit{"translation_label", tokenAt(12, 6), "[Transl]",
                     "TAMBRELLO Translation LABEL Error"},
        OneTokenEdit{"translation_not_finite", tokenAt(12, 8), "inf",
                     "TAMBRELLO Translation LABEL Error"},
        OneTokenEdit{"box_label_is_number", tokenAt(5, 10), "0.5", "TAMBRELLO Box LABEL Error"},
        OneTokenEdit{"box_beyond_float", tokenAt(5, 16), "1e39", "TAMBRELLO Box LABEL Error"},
        OneTokenEdit{"box_not_a_number", tokenAt(5, 11), "nan", "TAMBRELLO Box LABEL Error"},
        OneTokenEdit{"color_label", tokenAt(19, 17), "[Colour]", "TAMBRELLO Color LABEL Error"},
        OneTokenEdit{"limit_label", tokenAt(19, 21), "[Limits]", "TAMBRELLO Limit LABEL Error"},
        OneTokenEdit{"limit_number_overlong", tokenAt(19, 23), std::string(255, '0') + "1",
                     "TAMBRELLO Limit LABEL Error"}));

TEST(ModelFileReader, RotationWithTwoNumbersBeforeTheNextLabelIsRefused) {
    std::vector<std::string> tokens = goodTokens();
    // With the third rotation number gone, the reader takes the translation label as that number
    // and fails in the rotation section.
    tokens.erase(tokens.begin() + tokenAt(2, 5));
    EXPECT_EQ(messageFor(joined(tokens)), "TAMBRELLO Rotation LABEL Error");
}

TEST(ModelFileReader, ARealWithADecimalExponentIsANumber) {
    std::vector<std::string> tokens = goodTokens();
    // A leading sign and a decimal exponent are accepted: +2.5e-1 reads as 0.25.
    tokens.at(static_cast<std::size_t>(tokenAt(1, 7))) = "+2.5e-1";
    const ModelFileReadResult result = readModelDescription(joined(tokens));
    ASSERT_TRUE(result.description);
    EXPECT_EQ((*result.description)[1].translation[0], 0.25f);
}

TEST(ModelFileReader, AFileCutAtAnyTokenIsRefused) {
    const std::vector<std::string> tokens = goodTokens();
    // Every prefix from no tokens up to all but the last must be refused.
    for (std::size_t kept = 0; kept < tokens.size(); ++kept) {
        const std::vector<std::string> prefix(tokens.begin(),
                                              tokens.begin() + static_cast<long>(kept));
        EXPECT_FALSE(readModelDescription(joined(prefix)).description) << kept;
    }
}

TEST(ModelFileReader, AFileCutInsideAnEntryTellsWhichPartIsMissing) {
    std::vector<std::string> tokens = goodTokens();
    // Entry 9 keeps its box label and three box numbers, so the missing fourth is a box error; cut
    // before its locator, the error names entry 9.
    tokens.resize(static_cast<std::size_t>(tokenAt(9, 14)));
    EXPECT_EQ(messageFor(joined(tokens)), "TAMBRELLO Box LABEL Error");
    tokens.resize(static_cast<std::size_t>(tokenAt(9, 1)));
    EXPECT_EQ(messageFor(joined(tokens)), "TAMBRELLO Number LABEL Error :9");
}

TEST(ModelFileReader, ABinaryFileIsRefusedAtItsFirstWord) {
    std::string binary;
    // 4096 generated bytes whose first whitespace-separated word is not the magic.
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>((i * 131 + 7) % 256));
    EXPECT_EQ(messageFor(binary), "TAMBRELLO file Magic Error");
    // The embedded NUL, counted by the explicit length 15, makes the first word differ from the
    // magic.
    EXPECT_EQ(messageFor(std::string("#TAMBRELLO\0 1.0", 15)), "TAMBRELLO file Magic Error");
}

TEST(ModelFileReader, AnEmptyFileIsRefusedAtItsMagic) {
    EXPECT_EQ(messageFor(""), "TAMBRELLO file Magic Error");
    EXPECT_EQ(messageFor(" \n\t "), "TAMBRELLO file Magic Error");
}

TEST(ModelFileReader, AMissingFileCannotBeOpened) {
    const ModelFileReadResult missing = readModelDescriptionFile(Fixtures + "/no_such_file.dat");
    ASSERT_FALSE(missing.description);
    EXPECT_EQ(modelFileMessage(missing.error), "Can't open TAMBRELLO file");
    // A folder path fails to open just as a missing file does.
    const ModelFileReadResult folder = readModelDescriptionFile(Fixtures);
    ASSERT_FALSE(folder.description);
    EXPECT_EQ(modelFileMessage(folder.error), "Can't open TAMBRELLO file");
}

TEST(ModelFileReader, TheShippedFileReads) {
    const ModelFileReadResult shipped =
        readModelDescriptionFile(std::string(TARVIK_DATA_DIR) + "/TAMBRELLO.dat");
    EXPECT_TRUE(shipped.description) << modelFileMessage(shipped.error);
}

class ModelFileLocation : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "work");
        std::filesystem::create_directories(root / "program" / "data");
    }

    // Writes a small non-empty file at the given path.
    static void touch(const std::filesystem::path& path) { std::ofstream(path) << "#TAMBRELLO"; }
    std::string work() const { return (root / "work").string(); }
    std::string shipped() const { return (root / "program" / "data").string(); }

    ScratchFolder scratch;
    // Declared after scratch so the reference binds to an already constructed folder; swapping the
    // two fields would bind it to an unconstructed one.
    const std::filesystem::path& root = scratch.path();
};

TEST_F(ModelFileLocation, TheWorkingFoldersFileComesFirst) {
    touch(root / "work" / "TAMBRELLO.dat");
    touch(root / "program" / "data" / "TAMBRELLO.dat");
    EXPECT_EQ(modelFilePath(work(), shipped()), work() + "/TAMBRELLO.dat");
}

TEST_F(ModelFileLocation, WithoutOneTheShippedFileIsRead) {
    touch(root / "program" / "data" / "TAMBRELLO.dat");
    EXPECT_EQ(modelFilePath(work(), shipped()), shipped() + "/TAMBRELLO.dat");
}

TEST_F(ModelFileLocation, WithNeitherTheWorkingFoldersNameIsReported) {
    EXPECT_EQ(modelFilePath(work(), shipped()), work() + "/TAMBRELLO.dat");
    // Without either file, the working folder's path is returned, even when the shipped folder is
    // empty.
    EXPECT_EQ(modelFilePath(work(), ""), work() + "/TAMBRELLO.dat");
}

TEST_F(ModelFileLocation, AFolderOfThatNameIsNotAFile) {
    // A folder carrying the file's name in the working folder is passed over for the shipped file.
    std::filesystem::create_directories(root / "work" / "TAMBRELLO.dat");
    touch(root / "program" / "data" / "TAMBRELLO.dat");
    EXPECT_EQ(modelFilePath(work(), shipped()), shipped() + "/TAMBRELLO.dat");
}

} // namespace

TEST(ModelFileReader, NumbersAreRoundedOnceToFloat) {
    std::vector<std::string> tokens = goodTokens();
    // Just above the halfway point between 1 and the next float, and the largest float.
    tokens.at(static_cast<std::size_t>(tokenAt(1, 7))) = "1.00000005960464477539062500001";
    tokens.at(static_cast<std::size_t>(tokenAt(1, 8))) = "3.4028235e38";
    tokens.at(static_cast<std::size_t>(tokenAt(1, 9))) = "-3.4028235e38";
    const ModelFileReadResult result = readModelDescription(joined(tokens));
    ASSERT_TRUE(result.description) << modelFileMessage(result.error);
    const auto& translation = (*result.description)[1].translation;
    EXPECT_EQ(translation[0], std::nextafter(1.0f, 2.0f));
    EXPECT_EQ(translation[1], std::numeric_limits<float>::max());
    EXPECT_EQ(translation[2], -std::numeric_limits<float>::max());
}

TEST(ModelFileReader, RealsTooSmallForADoubleReadAsZeroWithTheirSign) {
    std::vector<std::string> tokens = goodTokens();
    // 1e-400 underflows a double; both values read as zero and the negative one keeps its sign.
    tokens.at(static_cast<std::size_t>(tokenAt(1, 7))) = "1e-400";
    tokens.at(static_cast<std::size_t>(tokenAt(1, 8))) = "-1e-400";
    const ModelFileReadResult result = readModelDescription(joined(tokens));
    ASSERT_TRUE(result.description) << modelFileMessage(result.error);
    const auto& translation = (*result.description)[1].translation;
    EXPECT_EQ(translation[0], 0.0f);
    EXPECT_EQ(translation[1], 0.0f);
    EXPECT_TRUE(std::signbit(translation[1]));
}
