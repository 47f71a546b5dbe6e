/*
 * Tests readJointDump on dump text built here. The text is a header whose last line begins "20",
 * followed by a name line and an angle line for each joint. The result reports complete, bad, the
 * joints read so far and the bytes used. The cases cover where the header ends, line length limits
 * at their edges, angles that are not finite single-precision numbers, empty names, and input cut
 * short.
 */
#include "link/JointDump.h"

#include <gtest/gtest.h>

namespace {

// A dump as the console prints it: lines end "\r\n", the header's last line begins "20".
std::string dumpText(const std::string& firstName = "/r1/c1-Joint2:11",
                     const std::string& header = "Joint dump\r\n") {
    // Joint i is named "/j" plus i, except joint 0, and has angle i.5. Joint 17 therefore reads
    // 17.5.
    std::string text = header + "20 joints\r\n";
    for (int i = 0; i < DumpJointCount; ++i) {
        // Joint 0's name line comes from firstName, so the tests can vary its length or text.
        text += (i == 0 ? firstName : "/j" + std::to_string(i)) + " ,\r\n";
        text += std::to_string(i) + ".500000\r\n";
    }
    return text + ">";
}

TEST(JointDump, ReadsEighteenPairsAfterTheHeader) {
    const std::string text = dumpText();
    const JointDump dump = readJointDump(text);
    ASSERT_TRUE(dump.complete);
    EXPECT_FALSE(dump.bad);
    ASSERT_EQ(dump.joints.size(), 18u);
    EXPECT_EQ(dump.joints[0].name, "/r1/c1-Joint2:11");
    EXPECT_EQ(dump.joints[0].degrees, 0.5f);
    EXPECT_EQ(dump.joints[17].name, "/j17");
    EXPECT_EQ(dump.joints[17].degrees, 17.5f);
    EXPECT_EQ(dump.joints[17].position, 17);
    // Everything but the prompt.
    EXPECT_EQ(dump.used, text.size() - 1);
}

TEST(JointDump, HeaderEndsOnlyAtALineBeginningTwenty) {
    // "2" alone and " 20" do not end the header; "/j1 ," would be read as a name otherwise.
    const JointDump dump = readJointDump(dumpText("/first", "2\r\n 20 x\r\n/j1 ,\r\n"));
    ASSERT_TRUE(dump.complete);
    EXPECT_EQ(dump.joints[0].name, "/first");
}

TEST(JointDump, NameIsTheFirstWordAndTheCommaMayBeMissing) {
    std::string text = "20\n";
    // Lines end with a bare LF and names are indented. Odd joints drop the " ,".
    for (int i = 0; i < DumpJointCount; ++i)
        text += "  name" + std::to_string(i) + (i % 2 ? "\n" : " ,\n") + "-2.25\n";
    const JointDump dump = readJointDump(text);
    ASSERT_TRUE(dump.complete);
    EXPECT_EQ(dump.joints[1].name, "name1");
    EXPECT_EQ(dump.joints[1].degrees, -2.25f);
}

struct BadDumpCase {
    const char* why;
    std::string text;
    // The number of joints read before the bad line.
    std::size_t jointsBefore;
};
void PrintTo(const BadDumpCase& c, std::ostream* out) {
    *out << c.why;
}

class BadJointDumpTest : public testing::TestWithParam<BadDumpCase> {};

TEST_P(BadJointDumpTest, StopsWithTheJointsReadBefore) {
    const JointDump dump = readJointDump(GetParam().text);
    EXPECT_TRUE(dump.bad) << GetParam().why;
    EXPECT_FALSE(dump.complete);
    EXPECT_EQ(dump.joints.size(), GetParam().jointsBefore);
}

// Replaces only the first match. "2.500000" is first found as joint 2's angle, "/j3 ," as joint
// 3's name and "1.500000\r" as joint 1's angle.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// The angle replacements spoil joint 2, so joints 0 and 1 remain. The empty name is joint 3's, so
// three remain. The 64-character angle plus "\n" is joint 1's 65-byte line, so one remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadJointDumpTest,
    testing::Values(
        // 66 + " ,\r\n" = 70 bytes, past the 64 of a name line.
        BadDumpCase{"70-byte name line", dumpText(std::string(66, 'n')), 0},
        // 255 + "\r\n" = 257 bytes, past the 256 of a header line.
        BadDumpCase{"257-byte header line", dumpText("/a", std::string(255, 'h') + "\r\n"), 0},
        BadDumpCase{"not finite", replaced(dumpText(), "2.500000", "inf"), 2},
        BadDumpCase{"not a number", replaced(dumpText(), "2.500000", "nan"), 2},
        BadDumpCase{"past single precision", replaced(dumpText(), "2.500000", "1e39"), 2},
        BadDumpCase{"no number", replaced(dumpText(), "2.500000", "deg"), 2},
        BadDumpCase{"empty name line", replaced(dumpText(), "/j3 ,", ""), 3},
        BadDumpCase{"65-byte angle line",
                    replaced(dumpText(), "1.500000\r", "1." + std::string(62, '5')), 1}));

TEST(JointDump, LinesAtTheirLimitsAreRead) {
    // 254 + "\r\n" = 256 bytes; 62 + " ," = 64 with LF but without CR, so 61 + " ,\r\n".
    const JointDump dump =
        readJointDump(dumpText(std::string(60, 'n'), std::string(254, 'h') + "\r\n"));
    EXPECT_TRUE(dump.complete);
    EXPECT_EQ(dump.joints[0].name, std::string(60, 'n'));
}

TEST(JointDump, CutShortIsNeitherCompleteNorBad) {
    const std::string text = dumpText();
    // Half the text stops mid-stream, which is not an error.
    const JointDump dump = readJointDump(std::string_view(text).substr(0, text.size() / 2));
    EXPECT_FALSE(dump.complete);
    EXPECT_FALSE(dump.bad);
}

} // namespace
