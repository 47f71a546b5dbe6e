#include "motion/MtnFile.h"
#include "motion/MtnRecords.h"
#include "motion/PoseFile.h"

#include "support/FakeJoints.h"
#include "support/MemoryPoses.h"

#include <gtest/gtest.h>

namespace {

std::string hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (const unsigned char c : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

// Little-endian words, for expected bytes written out by hand.
std::string le32(std::uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}
std::string le16(std::uint16_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string counted(const std::string& text) {
    return std::string(1, static_cast<char>(text.size())) + text;
}

// 90 degrees is 1,570,800 microradians and -45 degrees is -785,400.
constexpr std::int32_t Plus90 = 1570800;
constexpr std::int32_t Minus45 = -785400;

} // namespace

TEST(MtnFile, HeadFileOfTwoKeyframesIs224BytesAsLaidOut) {
    MtnRecord first;
    first.roll = Plus90;
    first.pitch = Minus45;
    first.joints[0] = Plus90;
    first.joints[1] = Minus45;
    first.joints[3] = 7; // the mouth is not in the head file
    MtnRecord second;
    second.frames = 10;
    second.yaw = Minus45;
    second.joints[2] = Plus90;

    const std::string expected =
        // magic and section 0
        "56 4d 54 4e 00 00 00 00 18 00 00 00 04 00 00 00 01 00 01 00 02 00 10 00 00 00 00 00 "
        // section 1: type, size 48, "h_tarvik", "Tolq Corporation", "KPL-4000_Head"
        "01 00 00 00 30 00 00 00 "
        "08 68 5f 74 61 72 76 69 6b "
        "10 54 6f 6c 71 20 43 6f 72 70 6f 72 61 74 69 6f 6e "
        "0d 4b 50 4c 2d 34 30 30 30 5f 48 65 61 64 "
        // section 2: type, size 84, three joints, two bytes of padding
        "02 00 00 00 54 00 00 00 03 00 "
        "14 50 52 4d 3a 2f 72 31 2f 63 31 2d 4a 6f 69 6e 74 32 3a 31 31 "
        "17 50 52 4d 3a 2f 72 31 2f 63 31 2f 63 32 2d 4a 6f 69 6e 74 32 3a 31 32 "
        "1a 50 52 4d 3a 2f 72 31 2f 63 31 2f 63 32 2f 63 33 2d 4a 6f 69 6e 74 32 3a 31 33 "
        "00 00 "
        // section 3: type, size 64
        "03 00 00 00 40 00 00 00 "
        // keyframe 0: frames 0, roll 90, pitch -45, yaw 0, joints 90, -45, 0
        "00 00 00 00 f0 f7 17 00 08 04 f4 ff 00 00 00 00 f0 f7 17 00 08 04 f4 ff 00 00 00 00 "
        // keyframe 1: frames 10, roll 0, pitch 0, yaw -45, joints 0, 0, 90
        "0a 00 00 00 00 00 00 00 00 00 00 00 08 04 f4 ff 00 00 00 00 00 00 00 00 f0 f7 17 00";
    const std::string bytes = mtnBytes(MtnPart::Head, "tarvik.kfm", {first, second});
    EXPECT_EQ(bytes.size(), 224u);
    EXPECT_EQ(hex(bytes), expected);
}

TEST(MtnFile, AllJointsFileListsTwentyJointsAndAllValues) {
    MtnRecord record;
    for (int j = 0; j < MtnJointCount; ++j)
        record.joints[static_cast<std::size_t>(j)] = j % 2 ? Minus45 : Plus90;
    const std::string bytes = mtnBytes(MtnPart::All, "walk.old.kfm", {record});

    std::string expected =
        "VMTN" + le32(0) + le32(24) + le32(4) + le16(1) + le16(2) + le16(1) + le16(16) + le32(0);
    // 8 + 7 + 17 + 9 = 41, padded to 44.
    expected += le32(1) + le32(44) + counted("a_walk") + counted("Tolq Corporation") +
                counted("KPL-4000") + std::string(3, '\0');
    std::string locators;
    for (const KoruJoint& facts : KoruJoints)
        locators += counted("PRM:" + std::string(facts.usbName));
    expected += le32(2) + le32(504) + le16(20) + locators + std::string(2, '\0');
    expected += le32(3) + le32(8 + 96) + le32(0) + le32(0) + le32(0) + le32(0);
    for (int j = 0; j < MtnJointCount; ++j)
        expected += le32(static_cast<std::uint32_t>(j % 2 ? Minus45 : Plus90));
    EXPECT_EQ(hex(bytes), hex(expected));
}

TEST(MtnFile, EmptyMotionEndsWithATwelveByteKeyframeSection) {
    const std::string bytes = mtnBytes(MtnPart::Head, "tarvik.kfm", {});
    ASSERT_EQ(bytes.size(), 28u + 48u + 84u + 12u);
    EXPECT_EQ(bytes.substr(20, 2), le16(0));
    EXPECT_EQ(hex(bytes.substr(160)), "03 00 00 00 08 00 00 00 00 00 00 00");
}

struct PaddingCase {
    const char* kfmName;
    std::uint32_t section1Size;
    std::size_t padding;
};

void PrintTo(const PaddingCase& testCase, std::ostream* out) {
    *out << testCase.kfmName;
}

class SectionOnePadding : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(SectionOnePadding, RoundsUpToFourBytesWithZeros) {
    const std::string bytes = mtnBytes(MtnPart::Head, GetParam().kfmName, {});
    EXPECT_EQ(bytes.substr(32, 4), le32(GetParam().section1Size));
    const std::size_t end = 28 + GetParam().section1Size;
    EXPECT_EQ(bytes.substr(end - GetParam().padding, GetParam().padding),
              std::string(GetParam().padding, '\0'));
    EXPECT_EQ(bytes.substr(end, 4), le32(2)); // section 2 follows at once
}

// "h_" + name: 8 + (1 + 2 + n) + 17 + 14 = 42 + n bytes before padding.
INSTANTIATE_TEST_SUITE_P(MtnFile, SectionOnePadding,
                         ::testing::Values(PaddingCase{"ab.kfm", 44, 0},
                                           PaddingCase{"abc.kfm", 48, 3},
                                           PaddingCase{"abcd.kfm", 48, 2},
                                           PaddingCase{"abcde", 48, 1}));

TEST(MtnFile, SectionSizesOfTheSixWriters) {
    struct Expected {
        MtnPart part;
        std::uint32_t section2;
        std::uint32_t perKeyframe;
    };
    for (const Expected& e : {Expected{MtnPart::All, 504, 96}, Expected{MtnPart::Head, 84, 28},
                              Expected{MtnPart::Legs, 300, 64}, Expected{MtnPart::Tail, 52, 24},
                              Expected{MtnPart::Mouth, 40, 20}, Expected{MtnPart::Ears, 72, 24}}) {
        const std::string bytes = mtnBytes(e.part, "tarvik.kfm", {MtnRecord{}, MtnRecord{}});
        const std::uint32_t section1 = static_cast<unsigned char>(bytes[32]);
        const std::size_t section2At = 28 + section1;
        EXPECT_EQ(bytes.substr(section2At + 4, 4), le32(e.section2)) << mtnLayout(e.part).robotName;
        const std::size_t section3At = section2At + e.section2;
        EXPECT_EQ(bytes.substr(section3At, 8), le32(3) + le32(8 + 2 * e.perKeyframe));
        EXPECT_EQ(bytes.size(), section3At + 8 + 2 * e.perKeyframe);
    }
}

class MtnRecordsTest : public ::testing::Test {
protected:
    MtnRecordsResult read(const std::vector<std::string>& paths,
                          const std::vector<int>& intervals) {
        return readMtnRecords(paths, intervals, joints, poses);
    }
    FakeJoints joints;
    MemoryPoses poses;
};

TEST_F(MtnRecordsTest, RecordsTakeFramesBodyAnglesAndLimitedJointValues) {
    joints.limit(FakeJoints::HeadTilt, -45, 45);
    poses.files["a.pse"] = writePose({90, -45, 0, 200, 5, 5}, {{FakeJoints::HeadTilt, 90}});
    poses.files["b.pse"] = writePose({0, 0, -45, 0, 0, 0}, {{FakeJoints::HeadTilt, -45}});
    const MtnRecordsResult result = read({"a.pse", "b.pse"}, {10, 99});
    ASSERT_EQ(result.error, MtnReadError::None);
    ASSERT_EQ(result.records.size(), 2u);
    EXPECT_EQ(result.records[0].frames, 0u);
    EXPECT_EQ(result.records[0].roll, Plus90);
    EXPECT_EQ(result.records[0].pitch, Minus45);
    EXPECT_EQ(result.records[0].joints[0], 785400); // clamped to 45 degrees
    EXPECT_EQ(result.records[1].frames, 10u);
    EXPECT_EQ(result.records[1].yaw, Minus45);
    EXPECT_EQ(result.records[1].joints[0], Minus45);
}

struct RefusedPoseCase {
    const char* fault;
    std::string text;
    MtnReadError error;
};

void PrintTo(const RefusedPoseCase& testCase, std::ostream* out) {
    *out << testCase.fault;
}

class RefusedPose : public ::testing::TestWithParam<RefusedPoseCase> {};

TEST_P(RefusedPose, StopsTheExportWithItsMessage) {
    FakeJoints joints;
    MemoryPoses poses;
    poses.files["a.pse"] = writePose({}, {});
    poses.files["bad.pse"] = GetParam().text;
    const MtnRecordsResult result = readMtnRecords({"a.pse", "bad.pse"}, {3}, joints, poses);
    EXPECT_EQ(result.error, GetParam().error);
    EXPECT_EQ(result.failedPath, "bad.pse");
}

INSTANTIATE_TEST_SUITE_P(
    MtnFile, RefusedPose,
    ::testing::Values(
        RefusedPoseCase{"OlderVersion", "#VELDKPF V1.1\n0 0 0 0\n0\n", MtnReadError::NotVersion12},
        RefusedPoseCase{"NoHeader", "0\n", MtnReadError::NotVersion12},
        RefusedPoseCase{"RealOnTheBodyLine", "#VELDKPF V1.2\n1.5 0 0 0 0 0\n0\n",
                        MtnReadError::BodyNotSix},
        RefusedPoseCase{"FiveBodyValues", "#VELDKPF V1.2\n1 2 3 4 5\n", MtnReadError::BodyNotSix},
        RefusedPoseCase{"HeaderLongerThan31",
                        "#VELDKPF V1.2" + std::string(30, '-') + "\n0 0 0 0 0 0\n0\n",
                        MtnReadError::BodyNotSix}),
    [](const ::testing::TestParamInfo<RefusedPoseCase>& info) {
        return std::string(info.param.fault);
    });

TEST(MtnFile, MissingPoseIsReported) {
    FakeJoints joints;
    MemoryPoses poses;
    const MtnRecordsResult result = readMtnRecords({"gone.pse"}, {}, joints, poses);
    EXPECT_EQ(result.error, MtnReadError::CannotOpenPose);
    EXPECT_STREQ(mtnReadMessage(result.error), "Can't open pse file");
}
