// The command and version ports' messages, laid out by hand, and the version rule.
#include "link/KavCommand.h"
#include "link/KavVersion.h"
#include "link/WireBytes.h"
#include "support/WireBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The record totals 116 bytes. Only the serial and the value vary, and every other field is the
// same for all records.
Bytes semanticsRecordBytes(std::uint16_t serial, std::uint32_t value) {
    return ByteWriter()
        .u16(serial)
        .u16(0)
        .u32(0xFFFFFFFF)
        .u32(0xFFFFFFFF)
        .raw({0x10, 0xFF, 0xFF, 0xFF})
        .u32(value)
        .raw({0x11, 0x01, 0x02, 0xFF})
        .u32(0xFFFFFFFF)
        .zeros(16)
        .u32(0xFFFFFFFF)
        .u32(0xFFFFFFFF)
        .u16(0xFFFF)
        .zeros(10)
        .u32(0xFFFFFFFF)
        .u32(0xFFFFFFFF)
        .zeros(6)
        .raw({0x01, 0x00})
        .zeros(4)
        .zeros(4)
        .zeros(12)
        .zeros(16)
        .bytes;
}

// Used only after a size has been asserted.
Bytes built(const kavcmd::MessageBuffer& buffer, int size) {
    return Bytes(buffer.begin(), buffer.begin() + size);
}

kavver::VersionAnswer answerOne(VersionEntry entry) {
    const std::vector<VersionEntry> received{entry};
    return kavver::answerVersions(received);
}

} // namespace

// 124 is an 8-byte header, the tag and a count of 1, plus one 116-byte record.
TEST(CommandMessage, oneRecordIs124Bytes) {
    kavcmd::MessageBuffer buffer{};
    const std::vector<SemanticsRecord> records{{3, 0xFFFEFFFF}};
    const int size = kavcmd::buildCommandMessage(records, buffer);
    ASSERT_EQ(size, 124);
    const Bytes expected =
        ByteWriter().tag("CMDP").u32(1).raw(semanticsRecordBytes(3, 0xFFFEFFFF)).bytes;
    EXPECT_EQ(built(buffer, size), expected);
}

TEST(CommandMessage, sixRecordsFollowEachOther) {
    kavcmd::MessageBuffer buffer{};
    // The uint16 cast wraps the serials to 0xFFFE, 0xFFFF, 0, 1, 2 and 3.
    std::vector<SemanticsRecord> records;
    for (std::uint16_t i = 0; i < 6; ++i)
        records.push_back({static_cast<std::uint16_t>(0xFFFE + i), 0xFFF10000u + i});
    const int size = kavcmd::buildCommandMessage(records, buffer);
    // 704 bytes: the header and six records back to back.
    ASSERT_EQ(size, 8 + 6 * 116);
    ByteWriter expected;
    expected.tag("CMDP").u32(6);
    for (std::uint16_t i = 0; i < 6; ++i)
        expected.raw(semanticsRecordBytes(static_cast<std::uint16_t>(0xFFFE + i), 0xFFF10000u + i));
    EXPECT_EQ(built(buffer, size), expected.bytes);
}

TEST(CommandMessage, moreThanSixRecordsAreRefused) {
    kavcmd::MessageBuffer buffer{};
    const std::vector<SemanticsRecord> records(7);
    // Seven default records give -2.
    EXPECT_EQ(kavcmd::buildCommandMessage(records, buffer), -2);
}

// Each "RDY " message is 8 bytes: the tag and a 32-bit value. The reader stops at the end of each
// message, and taken tells the caller where to resume.
TEST(ReadyReader, takesEachReadyOverAnySplitAndWaitsForTheNext) {
    ReadyReader reader;
    const Bytes two = ByteWriter().tag("RDY ").u32(0x11223344).tag("RDY ").u32(7).bytes;
    std::size_t taken = 0;
    // Five bytes are not a whole message; all five are taken.
    EXPECT_EQ(reader.feed(two.data(), 5, taken), ReadyReader::Status::NeedMore);
    EXPECT_EQ(taken, 5u);
    // Of the next 11 bytes only 3 are needed to finish the first message. The other 8 are left for
    // the next call.
    EXPECT_EQ(reader.feed(two.data() + 5, 11, taken), ReadyReader::Status::Ready);
    EXPECT_EQ(taken, 3u);
    EXPECT_EQ(reader.value(), 0x11223344u);
    // The second message is fed from byte 8, where the first ended.
    EXPECT_EQ(reader.feed(two.data() + 8, 8, taken), ReadyReader::Status::Ready);
    EXPECT_EQ(reader.value(), 7u);
}

// The first tag differs from "RDY " by one byte.
TEST(ReadyReader, aWrongTagEndsReading) {
    ReadyReader reader;
    const Bytes bytes = ByteWriter().tag("RDY!").u32(1).tag("RDY ").u32(2).bytes;
    std::size_t taken = 0;
    EXPECT_EQ(reader.feed(bytes.data(), bytes.size(), taken), ReadyReader::Status::WrongTag);
    // After a wrong tag the reader takes nothing more, even a well-formed message.
    EXPECT_EQ(reader.feed(bytes.data() + 8, 8, taken), ReadyReader::Status::Stopped);
    EXPECT_EQ(taken, 0u);
}

// received is the entry as the peer sent it, reply is the expected answer, and good is whether it
// is accepted.
struct VersionCase {
    const char* name;
    VersionEntry received;
    VersionEntry reply;
    bool good;
};

class VersionRule : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionRule, answersByTheLocalTable) {
    const kavver::VersionAnswer answer = answerOne(GetParam().received);
    EXPECT_EQ(answer.count, 1u);
    EXPECT_EQ(answer.reply[0], GetParam().reply);
    EXPECT_EQ(answer.good, GetParam().good);
}

// With first field 0 the third and fourth must be 4 and 2; with 1 they must be 3 and 1. A mismatch
// is answered with 0xFFFF in that field and makes good false. Any other first field is echoed. In
// every reply the second field is 256, and for first fields 0 and 1 the fifth is 0.
INSTANTIATE_TEST_SUITE_P(
    Entries, VersionRule,
    testing::Values(VersionCase{"newerRevision", {0, 0, 4, 2, 5}, {0, 256, 4, 2, 0}, true},
                    VersionCase{"sameRevision", {0, 9, 4, 2, 0}, {0, 256, 4, 2, 0}, true},
                    VersionCase{"otherMajor", {1, 0, 2, 1, 0}, {1, 256, 0xFFFF, 1, 0}, false},
                    VersionCase{"otherMinor", {0, 0, 4, 3, 0}, {0, 256, 4, 0xFFFF, 0}, false},
                    VersionCase{"typeOneMatches", {1, 0, 3, 1, 2}, {1, 256, 3, 1, 0}, true},
                    VersionCase{"unknownTypeEchoed", {7, 0, 9, 8, 7}, {7, 256, 9, 8, 7}, true}),
    [](const testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

// The first entry's third field, 2, does not match 3, yet the second entry is still answered in
// full.
TEST(VersionRule, oneFailedEntryFailsTheExchangeAndTheRestAreStillAnswered) {
    const std::vector<VersionEntry> received{{1, 0, 2, 1, 0}, {0, 0, 4, 2, 1}};
    const kavver::VersionAnswer answer = kavver::answerVersions(received);
    EXPECT_FALSE(answer.good);
    EXPECT_EQ(answer.count, 2u);
    EXPECT_EQ(answer.reply[1], (VersionEntry{0, 256, 4, 2, 0}));
}

// Each entry takes 12 bytes: a 32-bit field, then four 16-bit fields, least significant byte
// first, so 256 becomes 00 01. 20 is the 8-byte header plus one entry.
TEST(VersionReply, bytesOfOneEntry) {
    kavver::MessageBuffer buffer{};
    const std::vector<VersionEntry> entries{{0, 256, 4, 2, 0}};
    const int size = kavver::buildVersionReply(entries, buffer);
    const Bytes expected = ByteWriter()
                               .tag("APVR")
                               .u32(1)
                               .raw({0, 0, 0, 0, 0x00, 0x01, 0x04, 0x00, 0x02, 0x00, 0x00, 0x00})
                               .bytes;
    ASSERT_EQ(size, 20);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + size), expected);
}

// Seventeen default entries give -2.
TEST(VersionReply, moreThanSixteenEntriesAreRefused) {
    kavver::MessageBuffer buffer{};
    const std::vector<VersionEntry> entries(17);
    EXPECT_EQ(kavver::buildVersionReply(entries, buffer), -2);
}

// The header is the tag and a count. Each entry is a 32-bit field and then four 16-bit fields, 12
// bytes in all, so two entries make 32 bytes.
TEST(VersionReader, readsTheEntriesAfterTheHeaderOverAnySplit) {
    VersionReader reader(wire::tag("APVN"));
    const Bytes bytes = ByteWriter()
                            .tag("APVN")
                            .u32(2)
                            .u32(0)
                            .u16(0)
                            .u16(4)
                            .u16(2)
                            .u16(5)
                            .u32(7)
                            .u16(1)
                            .u16(9)
                            .u16(8)
                            .u16(7)
                            .bytes;
    std::size_t taken = 0;
    // Fed one byte at a time, every byte is taken and reading goes on until the 32nd byte.
    for (std::size_t at = 0; at + 1 < bytes.size(); ++at) {
        ASSERT_EQ(reader.feed(bytes.data() + at, 1, taken), VersionReader::Status::NeedMore);
        ASSERT_EQ(taken, 1u);
    }
    EXPECT_EQ(reader.feed(bytes.data() + bytes.size() - 1, 1, taken),
              VersionReader::Status::Entries);
    // entries() is copied out so it can be compared as a vector.
    const std::vector<VersionEntry> entries(reader.entries().begin(), reader.entries().end());
    EXPECT_EQ(entries, (std::vector<VersionEntry>{{0, 0, 4, 2, 5}, {7, 1, 9, 8, 7}}));
}

// Only the tag is wrong; its count of 1 is never followed by entries.
TEST(VersionReader, aWrongTagIsReportedAndTheNextHeaderAwaited) {
    VersionReader reader(wire::tag("APVN"));
    const Bytes bytes = ByteWriter().tag("APVX").u32(1).tag("APVN").u32(0).bytes;
    std::size_t taken = 0;
    EXPECT_EQ(reader.feed(bytes.data(), bytes.size(), taken), VersionReader::Status::WrongTag);
    // Only the 8-byte header is taken. The next header, with a count of 0, then gives an empty set
    // of entries.
    EXPECT_EQ(taken, 8u);
    EXPECT_EQ(reader.feed(bytes.data() + 8, 8, taken), VersionReader::Status::Entries);
    EXPECT_TRUE(reader.entries().empty());
}

// 17 entries is one more than a reply may carry.
TEST(VersionReader, seventeenEntriesEndReading) {
    VersionReader reader(wire::tag("APVN"));
    const Bytes bytes = ByteWriter().tag("APVN").u32(17).zeros(17 * 12).bytes;
    std::size_t taken = 0;
    EXPECT_EQ(reader.feed(bytes.data(), bytes.size(), taken), VersionReader::Status::TooMany);
    // The feed resumes where the first call stopped, but after TooMany the reader stays stopped.
    EXPECT_EQ(reader.feed(bytes.data() + taken, bytes.size() - taken, taken),
              VersionReader::Status::Stopped);
}
