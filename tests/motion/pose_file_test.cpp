/*
 * Checks the text pose format: a header line, a body line of integers, an entry count, then a name
 * line ending in " ," and a value line for each joint. writePose truncates the body values and
 * prints each value with six decimals. readPose reads the text under an options set that decides
 * how the header is taken, how many body integers are read and how long a header may be. It
 * reports how far it got through a stop reason, and applyPoseEntries then sets the named joints on
 * the joints object.
 */
#include "motion/PoseFile.h"

#include "support/FakeJoints.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

namespace {

// Joint names as they appear in pose files; FakeJoints accepts them as keys.
const std::string HeadTilt = "/r1/c1-Joint2:11";
const std::string HeadPan = "/r1/c1/c2-Joint2:12";

} // namespace

TEST(PoseFile, WritesHeaderTruncatedBodyCountAndEntries) {
    // Body values are truncated toward zero, so 1.9 becomes 1, -2.7 becomes -2 and -0.7 becomes 0.
    const std::string text =
        writePose({1.9, -2.7, 3.0, 400.5, -0.7, 6.0}, {{HeadTilt, 12.5f}, {HeadPan, -45.0f}});
    EXPECT_EQ(text, "#VELDKPF V1.2\n"
                    "1 -2 3 400 0 6\n"
                    "2\n"
                    "/r1/c1-Joint2:11 ,\n12.500000\n"
                    "/r1/c1/c2-Joint2:12 ,\n-45.000000\n");
}

// FakeJoints has 20 joints, and each gets a distinct value with more decimals than six.
TEST(PoseFile, RoundTripKeepsJointValuesToSixDecimalsAndTruncatesTheBody) {
    FakeJoints written;
    std::vector<JointValue> joints = written.jointValues();
    for (std::size_t i = 0; i < joints.size(); ++i)
        joints[i].degrees = static_cast<float>(i) * 3.141593f - 30.0f;
    const std::string text = writePose({10.99, -20.5, 0.4, 150.0, 2.5, -3.9}, joints);
    // 3 + 2 x 20 lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 43);

    const PoseFile pose = readPose(text, InteractivePoseReading);
    EXPECT_EQ(pose.stop, PoseStop::Complete);
    EXPECT_EQ(pose.header, PoseHeader::Version12);
    ASSERT_EQ(pose.bodyCount, 6);
    // The body was truncated on the way out, so 10.99 comes back as 10 and -3.9 as -3.
    EXPECT_EQ(pose.body, (BodyPosture{10, -20, 0, 150, 2, -3}));
    ASSERT_EQ(pose.entries.size(), joints.size());
    for (std::size_t i = 0; i < joints.size(); ++i) {
        EXPECT_EQ(pose.entries[i].name, joints[i].name);
        // Six printed decimals can be off by up to half a millionth, and float rounding adds a
        // little more.
        EXPECT_NEAR(pose.entries[i].degrees, joints[i].degrees, 0.0000015);
    }
}

// A version 1.1 header makes the reader take four body values, and the fourth one lands in the
// BodyHeight slot.
TEST(PoseFile, OlderVersionTakesFourBodyValuesAndSaysSo) {
    const PoseFile pose =
        readPose("#VELDKPF V1.1\n5 6 7 8\n1\n/r1/c1-Joint2:11 ,\n4.5\n", InteractivePoseReading);
    EXPECT_EQ(pose.header, PoseHeader::Older);
    EXPECT_EQ(pose.bodyCount, 4);
    EXPECT_EQ(pose.body[BodyHeight], 8);
    ASSERT_EQ(pose.entries.size(), 1u);
    EXPECT_FLOAT_EQ(pose.entries[0].degrees, 4.5f);
    // The interactive message for an older header names the version that is expected.
    EXPECT_EQ(poseHeaderMessage(pose.header, PoseHeaderMessages::Interactive),
              "This is not VELDKPF v1.2");
}

TEST(PoseFile, HeaderlessFileStartsWithItsCountAndHasNoBody) {
    // With no header, the first line is read as the count, and CRLF line endings are accepted as
    // well.
    const PoseFile pose = readPose(
        "2\r\n/r1/c1-Joint2:11 ,\r\n1\r\n/r1/c1/c2-Joint2:12 ,\r\n-2\r\n", InteractivePoseReading);
    EXPECT_EQ(pose.header, PoseHeader::None);
    EXPECT_EQ(pose.bodyCount, 0);
    ASSERT_EQ(pose.entries.size(), 2u);
    EXPECT_EQ(pose.entries[1].name, HeadPan);
    // The same missing header gives a different message for each message set, and none for Silent.
    EXPECT_EQ(poseHeaderMessage(pose.header, PoseHeaderMessages::Interactive),
              "This is not VELDKPF v1.x");
    EXPECT_EQ(poseHeaderMessage(pose.header, PoseHeaderMessages::BuildEarlier),
              "This is not VELDKPF v1.2");
    EXPECT_EQ(poseHeaderMessage(pose.header, PoseHeaderMessages::Silent), "");
}

TEST(PoseFile, PartialJointListChangesOnlyTheNamedJoints) {
    FakeJoints joints;
    // HeadPan is set beforehand; the pose lists only HeadTilt, so HeadPan has to keep its 7.
    joints.joints[HeadPan].value = 7;
    applyPoseEntries(
        readPose("#VELDKPF V1.2\n0 0 0 0 0 0\n1\n/r1/c1-Joint2:11 ,\n3\n", InteractivePoseReading),
        joints);
    EXPECT_FLOAT_EQ(joints.getMotor(HeadTilt), 3);
    EXPECT_FLOAT_EQ(joints.getMotor(HeadPan), 7);
}

TEST(PoseFile, UnknownJointNameGoesToTheRegistryAndReadingGoesOn) {
    FakeJoints joints;
    applyPoseEntries(
        readPose("2\n/r9/nothing ,\n1\n/r1/c1-Joint2:11 ,\n2\n", InteractivePoseReading), joints);
    // The unknown name is passed to the joints object, and the entry after it is still applied.
    EXPECT_EQ(joints.unknown, std::vector<std::string>{"/r9/nothing"});
    EXPECT_FLOAT_EQ(joints.getMotor(HeadTilt), 2);
}

// Each case has the text, the reading options, the stop reason expected and how many complete
// entries must survive.
struct BadPoseCase {
    const char* fault;
    std::string text;
    PoseReadOptions options;
    PoseStop stop;
    std::size_t entriesRead;
};

void PrintTo(const BadPoseCase& testCase, std::ostream* out) {
    *out << testCase.fault;
}

class BadPose : public ::testing::TestWithParam<BadPoseCase> {};

// Entries read before the point where reading stopped are kept, and their count is checked.
TEST_P(BadPose, KeepsTheEntriesReadSoFar) {
    const PoseFile pose = readPose(GetParam().text, GetParam().options);
    EXPECT_EQ(pose.stop, GetParam().stop);
    EXPECT_EQ(pose.entries.size(), GetParam().entriesRead);
}

// A version 1.2 header and a body line of six zeros, used as the prefix for most bad cases.
const std::string Header = "#VELDKPF V1.2\n0 0 0 0 0 0\n";

INSTANTIATE_TEST_SUITE_P(
    PoseFile, BadPose,
    ::testing::Values(
        BadPoseCase{"count larger than its entries", Header + "3\na ,\n1\nb ,\n2\n",
                    InteractivePoseReading, PoseStop::EndedEarly, 2},
        BadPoseCase{"ends after a name", Header + "2\na ,\n1\nb ,\n", InteractivePoseReading,
                    PoseStop::EndedEarly, 1},
        BadPoseCase{"name of 48 characters",
                    Header + "2\na ,\n1\n" + std::string(48, 'n') + " ,\n2\n",
                    InteractivePoseReading, PoseStop::NameTooLong, 1},
        BadPoseCase{"name of 47 characters is taken",
                    Header + "1\n" + std::string(47, 'n') + " ,\n2\n", InteractivePoseReading,
                    PoseStop::Complete, 1},
        BadPoseCase{"value that does not parse", Header + "2\na ,\n1\nb ,\nx2\n",
                    InteractivePoseReading, PoseStop::BadNumber, 1},
        BadPoseCase{"value beyond a float", Header + "1\na ,\n1e300\n", InteractivePoseReading,
                    PoseStop::BadNumber, 0},
        BadPoseCase{"count that does not parse", Header + "many\na ,\n1\n", InteractivePoseReading,
                    PoseStop::BadNumber, 0},
        BadPoseCase{"body that does not parse", "#VELDKPF V1.2\n0 0 zero 0 0 0\n1\na ,\n1\n",
                    InteractivePoseReading, PoseStop::BadNumber, 0},
        BadPoseCase{"header of 64 characters for Add Pose",
                    "#VELDKPF V1.2" + std::string(51, ' ') + "\n0 0 0 0 0 0\n1\na ,\n1\n",
                    AddPosePoseReading, PoseStop::HeaderTooLong, 0},
        BadPoseCase{"header of 200 characters for the build is taken whole",
                    "#VELDKPF V1.2" + std::string(187, ' ') + "\n0 0 0 0 0 0\n1\na ,\n1\n",
                    FrameBuildPoseReading, PoseStop::Complete, 1},
        BadPoseCase{"binary bytes", std::string("\x7f\x45\x4c\x46\0\0\x01\xff", 8),
                    InteractivePoseReading, PoseStop::BadNumber, 0},
        BadPoseCase{"empty file", "", InteractivePoseReading, PoseStop::EndedEarly, 0},
        BadPoseCase{"negative count", Header + "-4\na ,\n1\n", InteractivePoseReading,
                    PoseStop::Complete, 0}));

TEST(PoseFile, IntegerBodyStopsAtTheDecimalPoint) {
    // The body is read as integers, so "1.5" yields 1 and reading stops at the '.', which leaves
    // one body value and a BadNumber stop.
    const PoseFile pose = readPose("#VELDKPF V1.2\n1.5 0 0 0 0 0\n0\n", ExportPoseReading);
    EXPECT_EQ(pose.header, PoseHeader::Version12);
    EXPECT_EQ(pose.bodyCount, 1);
    EXPECT_EQ(pose.stop, PoseStop::BadNumber);
}

// With the export options the first line always counts as the header, so "20" is taken for an
// older version instead of a count.
TEST(PoseFile, ExportReadingTakesTheFirstLineAsHeaderEvenWithoutHash) {
    EXPECT_EQ(readPose("20\n", ExportPoseReading).header, PoseHeader::Older);
    EXPECT_EQ(readPose("#VELDKPF V1.1\n", ExportPoseReading).header, PoseHeader::Older);
}

TEST(PoseFile, AddPoseReadingTakesSixIntegersWhateverTheVersion) {
    // Under the Add Pose options the body always has six values, even when the header says version
    // 1.1.
    const PoseFile pose = readPose("#VELDKPF V1.1\n1 2 3 4 5 6\n0\n", AddPosePoseReading);
    EXPECT_EQ(pose.bodyCount, 6);
    EXPECT_EQ(pose.stop, PoseStop::Complete);
}
