/*
 * Checks the motion file writer byte for byte and the reader that turns pose files into keyframe
 * records. mtnBytes takes a body part, a name ending in ".kfm" and the records, and lays out a
 * 28-byte preamble followed by sections 1, 2 and 3. Section 1 holds three counted strings, section
 * 2 the part's joint locators, and section 3 one keyframe per record. Each section starts with its
 * type and size, and the size counts those eight bytes. readMtnRecords reads each named pose
 * through MemoryPoses, limits joint values through FakeJoints, and returns records, or an error
 * and the path that caused it.
 */
#include "motion/MtnFile.h"
#include "motion/MtnRecords.h"
#include "motion/PoseFile.h"

#include "support/ByteText.h"
#include "support/FakeJoints.h"
#include "support/MemoryPoses.h"

#include <gtest/gtest.h>

namespace {

std::string hex(const std::string& bytes) {
    return hexBytes(bytes);
}

// Little-endian words, for expected bytes written out by hand.
std::string le32(std::uint32_t v) {
    // Low byte first, so le32(1570800) gives f0 f7 17 00, the bytes the hand-written hex expects
    // for Plus90.
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}
std::string le16(std::uint16_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
// The length is a single leading byte, so these helpers only describe strings shorter than 256
// characters.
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
    // Joint 3 belongs to the mouth, so the 7 must not appear anywhere in the head file's
    // keyframes.
    first.joints[3] = 7; // the mouth is not in the head file
    MtnRecord second;
    second.frames = 10;
    second.yaw = Minus45;
    second.joints[2] = Plus90;

    // The total is 28 + 48 + 84 + 64 = 224: section 1 is 8 + 9 + 17 + 14, section 2 is 8 + 2 + 21
    // + 24 + 27 = 82 padded to 84, and section 3 is 8 + 2 × 28 bytes.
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
    // Each head keyframe has seven words: frames, roll, pitch, yaw, then joints 0 to 2 of the
    // registry.
    const std::string bytes = mtnBytes(MtnPart::Head, "tarvik.kfm", {first, second});
    EXPECT_EQ(bytes.size(), 224u);
    EXPECT_EQ(hex(bytes), expected);
}

TEST(MtnFile, AllJointsFileListsTwentyJointsAndAllValues) {
    MtnRecord record;
    for (int j = 0; j < MtnJointCount; ++j)
        record.joints[static_cast<std::size_t>(j)] = j % 2 ? Minus45 : Plus90;
    // From "walk.old.kfm" only "walk" is used, so the name is cut at its first dot.
    const std::string bytes = mtnBytes(MtnPart::All, "walk.old.kfm", {record});

    // Next to partHeader, this swaps the 16-bit words at offsets 18 and 20; the word at 20 carries
    // the keyframe count, here 1.
    std::string expected =
        "VMTN" + le32(0) + le32(24) + le32(4) + le16(1) + le16(2) + le16(1) + le16(16) + le32(0);
    // 8 + 7 + 17 + 9 = 41, padded to 44.
    expected += le32(1) + le32(44) + counted("a_walk") + counted("Tolq Corporation") +
                counted("KPL-4000") + std::string(3, '\0');
    // The locators follow KoruJoints in registry order, each with "PRM:" put in front of the
    // joint's USB name.
    std::string locators;
    for (const KoruJoint& facts : KoruJoints)
        locators += counted("PRM:" + std::string(facts.usbName));
    // With 492 bytes of locators, 8 + 2 + 492 = 502, which pads to 504.
    expected += le32(2) + le32(504) + le16(20) + locators + std::string(2, '\0');
    // One keyframe of 4 + 20 words is 96 bytes; frames, roll, pitch and yaw are all zero in a
    // default record.
    expected += le32(3) + le32(8 + 96) + le32(0) + le32(0) + le32(0) + le32(0);
    for (int j = 0; j < MtnJointCount; ++j)
        expected += le32(static_cast<std::uint32_t>(j % 2 ? Minus45 : Plus90));
    EXPECT_EQ(hex(bytes), hex(expected));
}

TEST(MtnFile, EmptyMotionEndsWithATwelveByteKeyframeSection) {
    const std::string bytes = mtnBytes(MtnPart::Head, "tarvik.kfm", {});
    // Without keyframes the head file keeps both name sections and only section 3 shrinks to its
    // 8-byte header plus one more word.
    ASSERT_EQ(bytes.size(), 28u + 48u + 84u + 12u);
    // Offset 20 is where the keyframe count goes; it reads 2 in the two-keyframe head file.
    EXPECT_EQ(bytes.substr(20, 2), le16(0));
    // Section 3 starts at 28 + 48 + 84 = 160; it has type 3, size 8 and a trailing zero word.
    EXPECT_EQ(hex(bytes.substr(160)), "03 00 00 00 08 00 00 00 00 00 00 00");
}

// Each case has a name, the section 1 size it must give and how many zero bytes close that
// section.
struct PaddingCase {
    const char* kfmName;
    std::uint32_t section1Size;
    std::size_t padding;
};

void PrintTo(const PaddingCase& testCase, std::ostream* out) {
    *out << testCase.kfmName;
}

class SectionOnePadding : public ::testing::TestWithParam<PaddingCase> {};

// Section 1's size word comes right after its type word, at offset 28 + 4 = 32.
TEST_P(SectionOnePadding, RoundsUpToFourBytesWithZeros) {
    const std::string bytes = mtnBytes(MtnPart::Head, GetParam().kfmName, {});
    EXPECT_EQ(bytes.substr(32, 4), le32(GetParam().section1Size));
    // Section 1 starts at offset 28 and its size includes its own header, so the sum is where
    // section 2 begins.
    const std::size_t end = 28 + GetParam().section1Size;
    EXPECT_EQ(bytes.substr(end - GetParam().padding, GetParam().padding),
              std::string(GetParam().padding, '\0'));
    // If the padding were not counted in the size word, type 2 would not sit at this offset.
    EXPECT_EQ(bytes.substr(end, 4), le32(2)); // section 2 follows at once
}

// "h_" + name: 8 + (1 + 2 + n) + 17 + 14 = 42 + n bytes before padding.
INSTANTIATE_TEST_SUITE_P(MtnFile, SectionOnePadding,
                         ::testing::Values(PaddingCase{"ab.kfm", 44, 0},
                                           PaddingCase{"abc.kfm", 48, 3},
                                           PaddingCase{"abcd.kfm", 48, 2},
                                           PaddingCase{"abcde", 48, 1}));

// For each writer, the section 2 size and the bytes per keyframe decide the offset of section 3
// and the total file size.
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
        // One byte is enough here because every section 1 size in these files is below 256.
        const std::uint32_t section1 = static_cast<unsigned char>(bytes[32]);
        const std::size_t section2At = 28 + section1;
        EXPECT_EQ(bytes.substr(section2At + 4, 4), le32(e.section2)) << mtnLayout(e.part).robotName;
        const std::size_t section3At = section2At + e.section2;
        // Two default records, so section 3's size is 8 + 2 × perKeyframe; for Legs that is 8 +
        // 128 = 136.
        EXPECT_EQ(bytes.substr(section3At, 8), le32(3) + le32(8 + 2 * e.perKeyframe));
        EXPECT_EQ(bytes.size(), section3At + 8 + 2 * e.perKeyframe);
    }
}

// The fixture keeps one set of fake joints and one set of in-memory pose files, so a test can set
// joint limits and files before it calls read.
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
    // This pose asks for 90 degrees of head tilt, which lies outside the limit of ±45 set above.
    poses.files["a.pse"] = writePose({90, -45, 0, 200, 5, 5}, {{FakeJoints::HeadTilt, 90}});
    poses.files["b.pse"] = writePose({0, 0, -45, 0, 0, 0}, {{FakeJoints::HeadTilt, -45}});
    // The first keyframe always gets frames 0 and keyframe k gets interval k - 1, so 99 is never
    // used with two paths.
    const MtnRecordsResult result = read({"a.pse", "b.pse"}, {10, 99});
    ASSERT_EQ(result.error, MtnReadError::None);
    ASSERT_EQ(result.records.size(), 2u);
    EXPECT_EQ(result.records[0].frames, 0u);
    EXPECT_EQ(result.records[0].roll, Plus90);
    EXPECT_EQ(result.records[0].pitch, Minus45);
    // 45 degrees gives 785,400 microradians, half of Plus90.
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

// The valid first file is read before the bad one, so the result has to name the file that stopped
// the export.
TEST_P(RefusedPose, StopsTheExportWithItsMessage) {
    FakeJoints joints;
    MemoryPoses poses;
    poses.files["a.pse"] = writePose({}, {});
    poses.files["bad.pse"] = GetParam().text;
    // One interval for two paths, as the rule of an interval before every keyframe except the
    // first requires.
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
        // The fault text doubles as the gtest name of each case, so each one has to be a valid
        // identifier.
        return std::string(info.param.fault);
    });

TEST(MtnFile, MissingPoseIsReported) {
    FakeJoints joints;
    MemoryPoses poses;
    // No intervals with one path; the error comes from the file being absent from MemoryPoses.
    const MtnRecordsResult result = readMtnRecords({"gone.pse"}, {}, joints, poses);
    EXPECT_EQ(result.error, MtnReadError::CannotOpenPose);
    EXPECT_STREQ(mtnReadMessage(result.error), "Can't open pse file");
}

namespace {

// Two keyframes for the part files: joint p of the registry holds 100 + p microradians in the
// first and -(100 + p) in the second, so every word shows which joint it came from.
std::vector<MtnRecord> numberedRecords() {
    // Body values stay the same in both keyframes; only the joints change, and their sign tells
    // the two keyframes apart.
    MtnRecord first;
    first.roll = Plus90;
    first.pitch = Minus45;
    first.yaw = 7;
    MtnRecord second;
    second.frames = 10;
    second.pitch = 1;
    second.yaw = -1;
    for (int p = 0; p < MtnJointCount; ++p) {
        first.joints[static_cast<std::size_t>(p)] = 100 + p;
        second.joints[static_cast<std::size_t>(p)] = -(100 + p);
    }
    return {first, second};
}

// Unlike the preamble of the all-joints file, the words at offsets 18 and 20 are 1 and 2, with 2
// being the keyframe count; section 1's type and size follow.
std::string partHeader(std::uint32_t section1Size) {
    return "VMTN" + le32(0) + le32(24) + le32(4) + le16(1) + le16(1) + le16(2) + le16(16) +
           le32(0) + le32(1) + le32(section1Size);
}

// Frames 0, roll 90, pitch -45 and yaw 7; the part's joint words come after these four words in
// every keyframe.
std::string firstRecordBody() {
    return le32(0) + le32(static_cast<std::uint32_t>(Plus90)) +
           le32(static_cast<std::uint32_t>(Minus45)) + le32(7);
}

// pitch 1 and yaw -1 are there to make the sign and order of the body words visible.
std::string secondRecordBody() {
    return le32(10) + le32(0) + le32(1) + le32(static_cast<std::uint32_t>(-1));
}

// Negates in signed arithmetic and then takes the two's-complement word, for example minus(106) is
// 0xffffff96.
std::uint32_t minus(std::int32_t value) {
    return static_cast<std::uint32_t>(-value);
}

struct PartFileCase {
    const char* name;
    MtnPart part;
    std::string expected;
};

void PrintTo(const PartFileCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class PartFile : public ::testing::TestWithParam<PartFileCase> {};

// numberedRecords writes 100 + p into joint p, so every joint word in the output shows which
// registry index the writer picked.
TEST_P(PartFile, IsLaidOutByteForByte) {
    EXPECT_EQ(hex(mtnBytes(GetParam().part, "tarvik.kfm", numberedRecords())),
              hex(GetParam().expected));
}

// Section 1: 8 + 3 + 8 ("x_tarvik") + 16 + the robot name, padded to four bytes.
const PartFileCase LegsFile{
    "Legs", MtnPart::Legs,
    partHeader(48) + counted("l_tarvik") + counted("Tolq Corporation") + counted("KPL-4000_Legs") +
        // 8 + 2 + 4 × (21 + 24 + 27) = 298, padded to 300
        le32(2) + le32(300) + le16(12) + counted("PRM:/r2/c1-Joint2:21") +
        counted("PRM:/r2/c1/c2-Joint2:22") + counted("PRM:/r2/c1/c2/c3-Joint2:23") +
        counted("PRM:/r3/c1-Joint2:31") + counted("PRM:/r3/c1/c2-Joint2:32") +
        counted("PRM:/r3/c1/c2/c3-Joint2:33") + counted("PRM:/r4/c1-Joint2:41") +
        counted("PRM:/r4/c1/c2-Joint2:42") + counted("PRM:/r4/c1/c2/c3-Joint2:43") +
        counted("PRM:/r5/c1-Joint2:51") + counted("PRM:/r5/c1/c2-Joint2:52") +
        counted("PRM:/r5/c1/c2/c3-Joint2:53") + std::string(2, '\0') + le32(3) + le32(8 + 2 * 64) +
        firstRecordBody() + le32(106) + le32(107) + le32(108) + le32(109) + le32(110) + le32(111) +
        le32(112) + le32(113) + le32(114) + le32(115) + le32(116) + le32(117) + secondRecordBody() +
        le32(minus(106)) + le32(minus(107)) + le32(minus(108)) + le32(minus(109)) +
        le32(minus(110)) + le32(minus(111)) + le32(minus(112)) + le32(minus(113)) +
        le32(minus(114)) + le32(minus(115)) + le32(minus(116)) + le32(minus(117))};

// Section 1: 8 + 9 + 17 + 14 = 48, no padding; the tail writes registry joints 18 and 19.
const PartFileCase TailFile{
    "Tail", MtnPart::Tail,
    partHeader(48) + counted("t_tarvik") + counted("Tolq Corporation") + counted("KPL-4000_Tail") +
        // 8 + 2 + 21 + 21 = 52, no padding
        le32(2) + le32(52) + le16(2) + counted("PRM:/r6/c1-Joint2:61") +
        counted("PRM:/r6/c2-Joint2:62") + le32(3) + le32(8 + 2 * 24) + firstRecordBody() +
        le32(118) + le32(119) + secondRecordBody() + le32(minus(118)) + le32(minus(119))};

// Section 1 with a 14-character robot name is 8 + 9 + 17 + 15 = 49, so three zero bytes follow;
// the mouth writes joint 3 alone.
const PartFileCase MouthFile{
    "Mouth", MtnPart::Mouth,
    // 49 padded to 52
    partHeader(52) + counted("m_tarvik") + counted("Tolq Corporation") + counted("KPL-4000_Mouth") +
        std::string(3, '\0') +
        // 8 + 2 + 30 = 40, no padding
        le32(2) + le32(40) + le16(1) + counted("PRM:/r1/c1/c2/c3/c4-Joint2:14") + le32(3) +
        le32(8 + 2 * 20) + firstRecordBody() + le32(103) + secondRecordBody() + le32(minus(103))};

// The ears use registry joints 4 and 5, after the head's 0 to 2 and the mouth's 3.
const PartFileCase EarsFile{
    "Ears", MtnPart::Ears,
    // The robot name is singular; 47 padded to 48.
    partHeader(48) + counted("e_tarvik") + counted("Tolq Corporation") + counted("KPL-4000_Ear") +
        std::string(1, '\0') +
        // 8 + 2 + 30 + 30 = 70, padded to 72
        le32(2) + le32(72) + le16(2) + counted("PRM:/r1/c1/c2/c3/e5-Joint4:15") +
        counted("PRM:/r1/c1/c2/c3/e6-Joint4:16") + std::string(2, '\0') + le32(3) +
        le32(8 + 2 * 24) + firstRecordBody() + le32(104) + le32(105) + secondRecordBody() +
        le32(minus(104)) + le32(minus(105))};

// The head and all-joints layouts are checked in their own tests above, so only four parts are
// listed here.
INSTANTIATE_TEST_SUITE_P(MtnFile, PartFile,
                         ::testing::Values(LegsFile, TailFile, MouthFile, EarsFile),
                         [](const ::testing::TestParamInfo<PartFileCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

// A pose that does not list a joint leaves it at the value from the keyframe before; a joint that
// no pose lists stays 0.
TEST_F(MtnRecordsTest, JointsAPoseDoesNotListKeepTheKeyframeBefore) {
    // 10 degrees: 10 × 3.1416 / 180 × 1e6 = 174,533.33 microradians.
    poses.files["a.pse"] = writePose({}, {{"/r1/c1-Joint2:11", 90},
                                          {"/r1/c1/c2-Joint2:12", -45},
                                          {"/r1/c1/c2/c3/c4-Joint2:14", 10}});
    poses.files["b.pse"] = writePose({}, {{"/r1/c1-Joint2:11", -45}});
    poses.files["c.pse"] = writePose({}, {{"/r1/c1/c2-Joint2:12", 90}});
    // Intervals 4 and 6 go to keyframes 1 and 2, so records[1].frames is 4 and records[2].frames
    // is 6.
    const MtnRecordsResult result = read({"a.pse", "b.pse", "c.pse"}, {4, 6});
    ASSERT_EQ(result.error, MtnReadError::None);
    ASSERT_EQ(result.records.size(), 3u);
    // Index 2, the third head joint, is never listed, so it stays 0; index 3 carries 174,533
    // microradians through all three keyframes.
    const std::array<std::int32_t, 4> first{Plus90, Minus45, 0, 174533};
    const std::array<std::int32_t, 4> second{Minus45, Minus45, 0, 174533};
    const std::array<std::int32_t, 4> third{Minus45, Plus90, 0, 174533};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& expected = k == 0 ? first : k == 1 ? second : third;
        for (std::size_t p = 0; p < 4; ++p)
            EXPECT_EQ(result.records[k].joints[p], expected[p])
                << "keyframe " << k << " joint " << p;
        // Every joint index from 4 up appears in none of the poses.
        for (std::size_t p = 4; p < MtnJointCount; ++p)
            EXPECT_EQ(result.records[k].joints[p], 0) << "keyframe " << k << " joint " << p;
    }
    EXPECT_EQ(result.records[2].frames, 6u);
}
