/*
 * Checks the keyframe file text that writeKfm makes and readKfm takes back: a count line, then for
 * each keyframe a path line and a values line, with an interval line between one keyframe and the
 * next. The reader keeps only paths and intervals, and reports how far it got through stop,
 * stopLine and countRead. kfmPathFault sorts paths into those the writer can store and those it
 * can't, and the StoredPath cases check that each path it accepts comes back unchanged from a
 * write followed by a read.
 */
#include "motion/KfmFile.h"

#include <gtest/gtest.h>

TEST(KfmFile, WritesTwoKeyframesInRadiansWithoutAFinalNewline) {
    const std::string text =
        writeKfm({{"a.pse", 10, {90.0f, -45.0f}}, {"b.pse", 7, {0.0f, 180.0f}}});
    // Degrees become radians with 3.1416 for pi: 90 gives 90 × 3.1416 / 180 = 1.570800, and 180
    // gives 3.141600, not 3.141593. Each value is followed by a blank. A keyframe's interval (10)
    // is written before the next keyframe, so the last keyframe's interval (7) never appears.
    EXPECT_EQ(text, "2\n"
                    "a.pse\n"
                    "1.570800 -0.785400 \n"
                    "10\n"
                    "b.pse\n"
                    "0.000000 3.141600 ");
}

TEST(KfmFile, EmptyMotionIsItsCountAndANewline) {
    EXPECT_EQ(writeKfm({}), "0\n");
}

TEST(KfmFile, ReadsPathsAndIntervalsAndIgnoresTheValues) {
    // The values line is passed over unread, so text that is not numbers still loads; backslashes
    // in a path are kept as they are.
    const KfmFile file = readKfm("3\nC:\\m\\a.pse\n9.9 9.9 \n10\nb.pse\nnot numbers at all\n20\n"
                                 "c.pse\n1 2 ");
    EXPECT_EQ(file.stop, KfmStop::Complete);
    ASSERT_EQ(file.keyframes.size(), 3u);
    EXPECT_EQ(file.keyframes[0].path, "C:\\m\\a.pse");
    // Nothing comes before the first keyframe, so its interval is 0; each later one takes the
    // interval line above its path.
    EXPECT_EQ(file.keyframes[0].intervalBefore, 0);
    EXPECT_EQ(file.keyframes[1].intervalBefore, 10);
    EXPECT_EQ(file.keyframes[2].intervalBefore, 20);
    EXPECT_EQ(file.keyframes[2].path, "c.pse");
}

TEST(KfmFile, RoundTripKeepsPathsAndIntervals) {
    const KfmFile file =
        readKfm(writeKfm({{"a.pse", 5, {1, 2}}, {"b.pse", 0, {}}, {"c.pse", 0, {3}}}));
    ASSERT_EQ(file.keyframes.size(), 3u);
    EXPECT_EQ(file.keyframes[1].path, "b.pse");
    // The 5 written with a returns as b's intervalBefore and b's 0 as c's; a keyframe with no
    // values still keeps the lines after it in step.
    EXPECT_EQ(file.keyframes[1].intervalBefore, 5);
    EXPECT_EQ(file.keyframes[2].path, "c.pse");
    EXPECT_EQ(file.keyframes[2].intervalBefore, 0);
}

TEST(KfmFile, OneWordTagAfterHashIsSkipped) {
    // A first line of one word after '#' is skipped, and CRLF line ends read like LF.
    const KfmFile file = readKfm("#KFM\r\n1\r\na.pse\r\n0.1 \r\n");
    EXPECT_EQ(file.stop, KfmStop::Complete);
    ASSERT_EQ(file.keyframes.size(), 1u);
    EXPECT_EQ(file.keyframes[0].path, "a.pse");
}

TEST(KfmFile, TagOfSeveralWordsDoesNotLoad) {
    const KfmFile file = readKfm("#KFM made here\n1\na.pse\n0.1 \n");
    EXPECT_EQ(file.stop, KfmStop::BadNumber);
    EXPECT_TRUE(file.keyframes.empty());
}

TEST(KfmFile, PathWithABlankReadsAsItsPartBeforeTheBlank) {
    const KfmFile file = readKfm("2\nmy pose.pse\n0.1 \n4\nb.pse\n0.2 ");
    ASSERT_EQ(file.keyframes.size(), 2u);
    // The path ends at its first blank and the rest of that line is dropped, so the next lines
    // stay in step and b still gets interval 4.
    EXPECT_EQ(file.keyframes[0].path, "my");
    EXPECT_EQ(file.keyframes[1].intervalBefore, 4);
    EXPECT_EQ(file.keyframes[1].path, "b.pse");
}

struct BadKfmCase {
    const char* fault;
    std::string text;
    KfmStop stop;
    std::size_t keyframesRead;
    // The 1-based line where reading stopped, 0 when the file read to its end; countRead is false
    // when the first line gave no count.
    int stopLine;
    bool countRead = true;
};

void PrintTo(const BadKfmCase& testCase, std::ostream* out) {
    *out << testCase.fault;
}

class BadKfm : public ::testing::TestWithParam<BadKfmCase> {};

TEST_P(BadKfm, StopsWithTheKeyframesReadSoFarAndWhereItStopped) {
    const KfmFile file = readKfm(GetParam().text);
    EXPECT_EQ(file.stop, GetParam().stop);
    EXPECT_EQ(file.keyframes.size(), GetParam().keyframesRead);
    EXPECT_EQ(file.stopLine, GetParam().stopLine);
    EXPECT_EQ(file.countRead, GetParam().countRead);
}

INSTANTIATE_TEST_SUITE_P(
    KfmFile, BadKfm,
    ::testing::Values(
        BadKfmCase{"CountLargerThanItsKeyframes", "3\na.pse\n0 \n5\nb.pse\n0 ", KfmStop::EndedEarly,
                   2, 6},
        BadKfmCase{"CutInsideAValuesLine", "2\na.pse\n0.1 0.", KfmStop::EndedEarly, 1, 3},
        BadKfmCase{"PathOf4096Characters", "2\na.pse\n0 \n5\n" + std::string(4096, 'p') + "\n0 ",
                   KfmStop::PathTooLong, 1, 5},
        BadKfmCase{"PathOf4095CharactersIsTaken", "1\n" + std::string(4095, 'p') + "\n0 ",
                   KfmStop::Complete, 1, 0},
        BadKfmCase{"PathOf130CharactersIsTaken", "1\n" + std::string(130, 'p') + "\n0 ",
                   KfmStop::Complete, 1, 0},
        BadKfmCase{"CountThatDoesNotParse", "two\na.pse\n", KfmStop::BadNumber, 0, 1, false},
        BadKfmCase{"NegativeCount", "-3\na.pse\n0 ", KfmStop::BadNumber, 0, 1, false},
        BadKfmCase{"IntervalThatDoesNotParse", "2\na.pse\n0 \nten\nb.pse\n", KfmStop::BadNumber, 1,
                   4},
        BadKfmCase{"NegativeInterval", "3\na.pse\n0 \n4\nb.pse\n0 \n-7\nc.pse\n0 ",
                   KfmStop::BadNumber, 2, 7},
        BadKfmCase{"CountBeyondAnInteger", "99999999999\na.pse\n", KfmStop::BadNumber, 0, 1, false},
        BadKfmCase{"EmptyFile", "", KfmStop::EndedEarly, 0, 1, false},
        BadKfmCase{"BinaryBytes", std::string("\0\x01\x02\xff", 4), KfmStop::BadNumber, 0, 1,
                   false}),
    [](const ::testing::TestParamInfo<BadKfmCase>& info) { return std::string(info.param.fault); });

struct PathFaultCase {
    const char* what;
    std::string path;
    KfmPathFault fault;
};

void PrintTo(const PathFaultCase& testCase, std::ostream* out) {
    *out << testCase.what;
}

class StoredPath : public ::testing::TestWithParam<PathFaultCase> {};

// A path is stored when the reader gives it back as it was written.
TEST_P(StoredPath, IsStoredExactlyWhenTheReaderGivesItBack) {
    const std::string& path = GetParam().path;
    EXPECT_EQ(kfmPathFault(path), GetParam().fault);
    if (GetParam().fault != KfmPathFault::None)
        return;
    // The second keyframe checks that the path took exactly one line: b's intervalBefore of 3 only
    // lines up if nothing of the path spilled onto the next line.
    const KfmFile file = readKfm(writeKfm({{path, 3, {1}}, {"b.pse", 0, {2}}}));
    ASSERT_EQ(file.keyframes.size(), 2u);
    EXPECT_EQ(file.keyframes[0].path, path);
    EXPECT_EQ(file.keyframes[1].intervalBefore, 3);
}

// A newline is reported as a Blank fault like the space; non-ASCII bytes and a path of 4095
// characters are stored, 4096 are not.
INSTANTIATE_TEST_SUITE_P(
    KfmFile, StoredPath,
    ::testing::Values(PathFaultCase{"Plain", "/m/Pse/walk_00.pse", KfmPathFault::None},
                      PathFaultCase{"NotAscii", "/m/Pse/pose\xc3\xbc.pse", KfmPathFault::None},
                      PathFaultCase{"AtThePathLimit", std::string(4095, 'p'), KfmPathFault::None},
                      PathFaultCase{"PastThePathLimit", std::string(4096, 'p'),
                                    KfmPathFault::TooLong},
                      PathFaultCase{"Empty", "", KfmPathFault::Empty},
                      PathFaultCase{"Blank", "/m/pose one.pse", KfmPathFault::Blank},
                      PathFaultCase{"Newline", "/m/pose\none.pse", KfmPathFault::Blank},
                      PathFaultCase{"Backslash", "/m/pose\\one.pse", KfmPathFault::Backslash}),
    [](const ::testing::TestParamInfo<PathFaultCase>& info) {
        return std::string(info.param.what);
    });
