// The login client on frames laid out by hand: assembly over any split, each message's bytes,
// the batches, the result codes, and the robot's lengths checked before use.
#include "link/QslClient.h"
#include "support/RecordingQslClient.h"
#include "support/WireBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

using Call = RecordingQslClient::Call;

// Fills count bytes with first, first + 1 and so on, and the cast wraps past 255. counting(0, 24)
// gives 0 to 23, the challenge bytes of challengeFrame.
Bytes counting(std::uint8_t first, std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

// A challenge: id 0x01020304, method 0, the 24 challenge bytes 0..23 four bytes into the
// data area.
Bytes challengeFrame(std::uint16_t noAuthentication = 0, std::uint16_t method = 0) {
    // The 40-byte body holds 4 bytes of id, then four u16 fields (flag, method, data offset 4,
    // data length 24) for 8 more, then 4 filler bytes that the offset skips, then the 24 challenge
    // bytes: 4 + 8 + 4 + 24 = 40. With the 8-byte header the whole frame is 48 bytes.
    return ByteWriter()
        .tag("ATCH")
        .u32(40)
        .u32(0x01020304)
        .u16(noAuthentication)
        .u16(method)
        .u16(4)
        .u16(24)
        .raw({0xAA, 0xAA, 0xAA, 0xAA})
        .raw(counting(0, 24))
        .bytes;
}

// The expected answer to challengeFrame() under the password a fresh RecordingQslClient uses. Its
// 24-byte body is the challenge id as the bytes 04 03 02 01, a zero result word and 16 digest
// bytes. usesTheOwnerPasswordItIsGiven shows that the digest depends on the password.
Bytes responseWithDigest() {
    return ByteWriter()
        .tag("ATRP")
        .u32(24)
        .raw({0x04, 0x03, 0x02, 0x01})
        .u32(0)
        .hex("9bd88bd81db0d2b9650fdb0c9f623fd1")
        .bytes;
}

// Uses the same 24-byte layout with result 1, and sixteen zero bytes where the digest goes; this
// is what a refused challenge gets.
Bytes refusedResponse() {
    return ByteWriter().tag("ATRP").u32(24).raw({0x04, 0x03, 0x02, 0x01}).u32(1).zeros(16).bytes;
}

// An 8-byte frame with no body. For ATRS, KAST and RQOI the value travels in the count word, so
// KAST 5 reaches OnKeepAlive as 5.
Bytes header(const char* tag, std::uint32_t count) {
    return ByteWriter().tag(tag).u32(count).bytes;
}

// Joins frames so that a single read delivers several of them.
Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Hands the bytes to receiveBytes in reads of at most chunk, and the last read takes what remains.
// For example, 48 bytes in chunks of 7 arrive as six reads of 7 and one of 6.
void feedInChunks(RecordingQslClient& client, const Bytes& bytes, std::size_t chunk) {
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        client.receiveBytes(bytes.data() + at, n);
    }
}

// Twenty records with ids {1..20, 0, 0, 0}, which is more than one lookup batch holds.
std::array<ServiceLookupRecord, 20> twentyLookups() {
    std::array<ServiceLookupRecord, 20> records{};
    for (std::uint32_t i = 0; i < records.size(); ++i)
        records[i].id = ServiceID{{i + 1, 0, 0, 0}};
    return records;
}

// "SVST" answering the given records with status 0.
Bytes lookupAnswer(const std::vector<ServiceID>& ids, std::uint32_t status = 0) {
    ByteWriter writer;
    // The body is 20 bytes a record (16 of id, 4 of status) plus this one word, which gives the 20
    // x count + 4 size the client checks: two ids make 44 bytes. The tests never vary this word.
    writer.tag("SVST").u32(static_cast<std::uint32_t>(ids.size())).u32(0x5A5A5A5A);
    for (const ServiceID& id : ids)
        writer.u32(id.words[0]).u32(id.words[1]).u32(id.words[2]).u32(id.words[3]).u32(status);
    return writer.bytes;
}

// One record of an SVRR answer; the client matches it to a request by id, address and port.
struct RequestAnswer {
    ServiceID id;
    std::uint32_t address;
    std::uint16_t port;
    std::uint32_t status;
};

// Each record takes 28 bytes: 16 of id, 4 of address, 2 of port, 2 filler bytes and 4 of status.
// This gives the 28 x count body the client checks.
Bytes requestAnswer(const std::vector<RequestAnswer>& answers) {
    ByteWriter writer;
    writer.tag("SVRR").u32(static_cast<std::uint32_t>(answers.size()));
    for (const RequestAnswer& a : answers)
        writer.u32(a.id.words[0])
            .u32(a.id.words[1])
            .u32(a.id.words[2])
            .u32(a.id.words[3])
            .u32(a.address)
            .u16(a.port)
            .u16(0xBEEF)
            .u32(a.status);
    return writer.bytes;
}

// Each record starts with status 9, so a later 1 shows that the call overwrote it and a 0 shows
// that an answer arrived.
std::vector<ServiceLookupRecord> lookupRecords(std::initializer_list<ServiceID> ids) {
    std::vector<ServiceLookupRecord> records;
    for (const ServiceID& id : ids)
        records.push_back({id, 9});
    return records;
}

// The parameter is the size of each read fed to the client.
class ChallengeSplit : public testing::TestWithParam<std::size_t> {};

} // namespace

// However the reads split it, the 48-byte challenge yields exactly one response, the client waits
// in Authenticating, and no callback runs.
TEST_P(ChallengeSplit, isAnsweredWithTheDigestHoweverTheReadsSplitIt) {
    RecordingQslClient client;
    feedInChunks(client, challengeFrame(), GetParam());
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0], responseWithDigest());
    EXPECT_EQ(client.step(), QslClient::Authenticating);
    EXPECT_TRUE(client.calls.empty());
}

// Reads of 1 and 3 cut inside the header, 8 ends exactly at it, 9 and 47 cut inside the body, 48
// is the whole frame and 1000 is more than it.
INSTANTIATE_TEST_SUITE_P(ReadSizes, ChallengeSplit, testing::Values(1, 3, 7, 8, 9, 47, 48, 1000));

// Frames after the challenge are handled in the same read: ATRS 0 completes the login with 0, KAST
// passes its count 5 on, and RQOI reports 0.
TEST(QslClient, handlesSeveralFramesInOneRead) {
    RecordingQslClient client;
    client.feed(
        concat({challengeFrame(), header("ATRS", 0), header("KAST", 5), header("RQOI", 9)}));
    EXPECT_EQ(client.sent, (std::vector<Bytes>{responseWithDigest()}));
    EXPECT_EQ(client.calls,
              (std::vector<Call>{
                  {"OnAuthCompletion", 0, 0}, {"OnKeepAlive", 0, 5}, {"OnRequestOwnerID", 0, 0}}));
}

TEST(QslClient, usesTheOwnerPasswordItIsGiven) {
    RecordingQslClient client;
    client.setOwnerPassword("other");
    client.feed(challengeFrame());
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_NE(client.sent[0], responseWithDigest());
}

// Flag 1 refuses the challenge even though method 0 would otherwise be answered.
TEST(QslClient, noAuthenticationFlagAnswersRefusedWithZeroDigest) {
    RecordingQslClient client;
    client.feed(challengeFrame(1, 0));
    EXPECT_EQ(client.sent, (std::vector<Bytes>{refusedResponse()}));
}

TEST(QslClient, methodsOtherThanZeroAnswerRefusedWithZeroDigest) {
    for (std::uint16_t method : {1, 2}) {
        RecordingQslClient client;
        client.feed(challengeFrame(0, method));
        EXPECT_EQ(client.sent, std::vector<Bytes>{refusedResponse()}) << method;
    }
}

// ATRS counts 0 to 4 map to 0, -3, -4, -5 and -6. Every other count tried (5, 7 and the largest
// u32) falls back to -3.
TEST(QslClient, loginResultCodesFollowTheTable) {
    const std::vector<std::pair<std::uint32_t, int>> table = {
        {0, 0}, {1, -3}, {2, -4}, {3, -5}, {4, -6}, {5, -3}, {7, -3}, {0xFFFFFFFF, -3}};
    for (const auto& [count, code] : table) {
        RecordingQslClient client;
        client.feed(header("ATRS", count));
        EXPECT_EQ(client.calls, (std::vector<Call>{{"OnAuthCompletion", code, 0}})) << count;
    }
}

// KeepAlive returns 0 and sends only the tag and its argument, with no body.
TEST(QslClient, keepAliveIsEightBytes) {
    RecordingQslClient client;
    EXPECT_EQ(client.KeepAlive(0xFFFFFFFF), 0);
    EXPECT_EQ(client.sent, (std::vector<Bytes>{{'K', 'P', 'A', 'L', 0xFF, 0xFF, 0xFF, 0xFF}}));
}

// Twenty records go out as a batch of 16, which is 8 + 16 x 16 = 264 bytes, and the last four go
// only after the answer to that batch. Every status is set to 1 at once, whatever it held before.
TEST(QslClient, lookupOfTwentyGoesOutAsSixteenThenFourAfterTheAnswer) {
    RecordingQslClient client;
    auto records = twentyLookups();
    for (auto& record : records)
        record.status = 77;
    EXPECT_EQ(client.LookupServiceID(records), 0);
    EXPECT_EQ(client.step(), QslClient::LookingUp);
    for (const auto& record : records)
        EXPECT_EQ(record.status, 1u);

    ByteWriter first;
    first.tag("LUSV").u32(16);
    for (std::uint32_t i = 1; i <= 16; ++i)
        first.u32(i).u32(0).u32(0).u32(0);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(client.sent[0], first.bytes);
    EXPECT_EQ(client.sent[0].size(), 8u + 16 * 16);

    std::vector<ServiceID> answered;
    for (std::size_t i = 0; i < 16; ++i)
        answered.push_back(records[i].id);
    client.feed(lookupAnswer(answered));
    ByteWriter second;
    second.tag("LUSV").u32(4);
    for (std::uint32_t i = 17; i <= 20; ++i)
        second.u32(i).u32(0).u32(0).u32(0);
    ASSERT_EQ(client.sent.size(), 2u);
    EXPECT_EQ(client.sent[1], second.bytes);
    EXPECT_TRUE(client.calls.empty());

    // The last four answered out of order, one of them missing on the robot.
    client.feed(ByteWriter()
                    .tag("SVST")
                    .u32s({4, 0})
                    .u32s({20, 0, 0, 0, 0})
                    .u32s({18, 0, 0, 0, 0})
                    .u32s({19, 0, 0, 0, 5})
                    .u32s({17, 0, 0, 0, 0})
                    .bytes);
    // The four answers match by id, not by position, so record 19 (index 18) takes status 5. The
    // lookup ends with one callback and no third send.
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnLookupNetService", 0, 0}}));
    EXPECT_EQ(records[0].status, 0u);
    EXPECT_EQ(records[18].status, 5u);
    EXPECT_EQ(client.sent.size(), 2u);
}

// The second Version answer finds no unanswered Version record, so Command stays at 1 and no
// callback runs.
TEST(QslClient, aLookupRecordRepeatedByTheRobotCountsOnce) {
    RecordingQslClient client;
    auto records = lookupRecords({VersionServiceID, CommandServiceID});
    client.LookupServiceID(records);
    client.feed(lookupAnswer({VersionServiceID, VersionServiceID}));
    EXPECT_TRUE(client.calls.empty());
    EXPECT_EQ(records[1].status, 1u);
}

// Each answer fills the next unanswered record with the same id, so both are answered and the
// callback runs once.
TEST(QslClient, twoRecordsOfTheSameServiceAreAnsweredInTurn) {
    RecordingQslClient client;
    auto records = lookupRecords({VersionServiceID, VersionServiceID});
    client.LookupServiceID(records);
    client.feed(lookupAnswer({VersionServiceID, VersionServiceID}));
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnLookupNetService", 0, 0}}));
}

// Once the lookup has ended, a later answer with status 3 neither changes the record nor reports
// again.
TEST(QslClient, aRepeatedAnswerAfterTheLookupEndsReportsNothingAgain) {
    RecordingQslClient client;
    auto records = lookupRecords({VersionServiceID});
    client.LookupServiceID(records);
    client.feed(lookupAnswer({VersionServiceID}));
    client.feed(lookupAnswer({VersionServiceID}, 3));
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnLookupNetService", 0, 0}}));
    EXPECT_EQ(records[0].status, 0u);
}

TEST(QslClient, anAnswerLeavingRecordsUnansweredWithNoneLeftToSendStopsSilently) {
    RecordingQslClient client;
    auto records = lookupRecords({VersionServiceID, CommandServiceID});
    client.LookupServiceID(records);
    // The one answer leaves Command unanswered with no batch left to send, so the KAST after it in
    // the same read reaches no OnKeepAlive.
    client.feed(concat({lookupAnswer({VersionServiceID}), header("KAST", 1)}));
    EXPECT_TRUE(client.calls.empty());
    // Frames are no longer handled: the next data ends the connection.
    client.feed(header("KAST", 2));
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnLookupNetService", -1, 0}}));
    EXPECT_EQ(client.transportCloses, 1);
}

TEST(QslClient, openRequestSendsTheAddressBytesLowFirst) {
    RecordingQslClient client;
    std::array<ServiceRequestRecord, 2> records{};
    records[0] = {VersionServiceID, (192u << 24) | (168u << 16) | (1u << 8) | 20u, 0x1234, 0, 9};
    records[1] = {CommandServiceID, (10u << 24) | 7u, 50001, 0, 9};
    EXPECT_EQ(client.RequestNetService(QslClient::Open, records), 0);
    EXPECT_EQ(client.step(), QslClient::Opening);
    const Bytes expected = ByteWriter()
                               .tag("OPSV")
                               .u32(2)
                               .u32s({2, 0, 4, 0})
                               .raw({0x14, 0x01, 0xA8, 0xC0, 0x34, 0x12, 0x00, 0x00})
                               .u32s({2, 0, 2, 0})
                               .raw({0x07, 0x00, 0x00, 0x0A, 0x51, 0xC3, 0x00, 0x00})
                               .bytes;
    EXPECT_EQ(client.sent, (std::vector<Bytes>{expected}));
    // Sending sets each record's status to 1 until an answer arrives.
    EXPECT_EQ(records[0].status, 1u);
}

// Close sends CLSV with one 24-byte record and moves the client to Closing.
TEST(QslClient, closeRequestUsesItsOwnTagAndStep) {
    RecordingQslClient client;
    std::array<ServiceRequestRecord, 1> records{};
    records[0] = {FileTransferServiceID, 0x7F000001, 2000, 0, 1};
    client.RequestNetService(QslClient::Close, records);
    EXPECT_EQ(client.step(), QslClient::Closing);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(Bytes(client.sent[0].begin(), client.sent[0].begin() + 8), header("CLSV", 1));
    EXPECT_EQ(client.sent[0].size(), 8u + 24);
}

TEST(QslClient, anyOtherRequestModeSendsNothing) {
    RecordingQslClient client;
    std::array<ServiceRequestRecord, 1> records{};
    // Only Open and Close are accepted; mode 2 returns -1 before anything is sent.
    EXPECT_EQ(client.RequestNetService(2, records), -1);
    EXPECT_TRUE(client.sent.empty());
}

TEST(QslClient, requestAnswersMatchOnlyOnServiceAddressAndPort) {
    RecordingQslClient client;
    std::array<ServiceRequestRecord, 2> records{};
    records[0] = {VersionServiceID, 0x7F000001, 4000, 0, 1};
    records[1] = {CommandServiceID, 0x7F000001, 4001, 0, 1};
    client.RequestNetService(QslClient::Open, records);
    // Each answer differs from a request in one field (the port, the address, or the id), so none
    // of them matches.
    client.feed(requestAnswer({{VersionServiceID, 0x7F000001, 4001, 0},
                               {VersionServiceID, 0x7F000002, 4000, 0},
                               {ServiceID{{3, 0, 0, 0}}, 0x7F000001, 4000, 0}}));
    // Nothing matched, nothing left to send: frames are no longer handled.
    EXPECT_EQ(records[0].status, 1u);
    EXPECT_EQ(records[1].status, 1u);
    EXPECT_TRUE(client.calls.empty());

    // A new client resends the same records, whose statuses were 1. The answers arrive in reverse
    // order and still match, status 6 is copied in, and the single callback reports 0.
    RecordingQslClient second;
    second.RequestNetService(QslClient::Open, records);
    second.feed(requestAnswer(
        {{CommandServiceID, 0x7F000001, 4001, 0}, {VersionServiceID, 0x7F000001, 4000, 6}}));
    EXPECT_EQ(second.calls, (std::vector<Call>{{"OnRequestNetService", 0, 0}}));
    EXPECT_EQ(records[0].status, 6u);
    EXPECT_EQ(records[1].status, 0u);
}

// ATRP is not a tag the client accepts from the robot, so it reports -2 through the callback of
// its first step and ignores the KAST after it.
TEST(QslClient, anUnknownTagReportsMinusTwoAndStops) {
    RecordingQslClient client;
    client.feed(concat({header("ATRP", 0), header("KAST", 1)}));
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnRequestOwnerID", -2, 0}}));
}

// A socket error goes to the callback of the step the client is in, with its code passed on:
// OnRequestOwnerID before any call, then OnLookupNetService, then OnRequestNetService.
TEST(QslClient, failuresGoThroughTheStepsCallback) {
    RecordingQslClient client;
    client.reportSocketError(104);
    std::array<ServiceLookupRecord, 1> lookups{};
    client.LookupServiceID(lookups);
    client.reportSocketError(105);
    std::array<ServiceRequestRecord, 1> requests{};
    client.RequestNetService(QslClient::Close, requests);
    client.reportSocketError(106);
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnRequestOwnerID", 104, 0},
                                               {"OnLookupNetService", 105, 0},
                                               {"OnRequestNetService", 106, 0}}));
}

// remoteClosed reports true only the first time. The -1 goes to the current step's callback once,
// and the transport is closed once.
TEST(QslClient, theRobotClosingReportsMinusOneOnceThroughTheStep) {
    RecordingQslClient client;
    client.feed(challengeFrame());
    EXPECT_TRUE(client.remoteClosed());
    EXPECT_FALSE(client.remoteClosed());
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnAuthCompletion", -1, 0}}));
    EXPECT_EQ(client.transportCloses, 1);
}

// A send result of 32 makes the response fail inside the challenge handler, and that code is what
// gets reported.
TEST(QslClient, aFailedSendInAHandlerIsReportedThroughTheStep) {
    RecordingQslClient client;
    client.sendResult = 32;
    client.feed(challengeFrame());
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnAuthCompletion", 32, 0}}));
}

// A callback returning false stops the frames after it, so the second KAST is never reported.
TEST(QslClient, aCallbackThatStopsEndsFrameHandling) {
    RecordingQslClient client;
    client.callbackResult = false;
    client.feed(concat({header("KAST", 1), header("KAST", 2)}));
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnKeepAlive", 0, 1}}));
}

// name becomes the test name, and step is the client's step after the refusal.
struct RefusedHeader {
    const char* name;
    Bytes bytes;
    int step;
};

class RefusedLength : public testing::TestWithParam<RefusedHeader> {};

// Each is refused with -2 before any body byte is read.
TEST_P(RefusedLength, isAProtocolError) {
    // How each case fails: 0x0CCCCCCD x 20 is 2^32 + 4, and 0x0924924A x 28 is 2^32 + 24. 51
    // lookups need 1024 body bytes and a 1017-byte challenge body is too long, while 50 lookups
    // (1004) fit. An 8-byte challenge body is short of its 12 bytes of fields. A 16-byte one has 4
    // data bytes, fewer than offset 2 plus length 3.
    RecordingQslClient client;
    client.feed(GetParam().bytes);
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].code, -2);
    // The step stays 0 when the header alone is refused, and is 1 for the two challenges whose
    // bodies arrived.
    EXPECT_EQ(client.step(), GetParam().step);
    EXPECT_TRUE(client.sent.empty());
}

INSTANTIATE_TEST_SUITE_P(
    RobotLengths, RefusedLength,
    testing::Values(
        // 20 x count + 4 is 8 when worked out in 32 bits.
        RefusedHeader{"lookupCountWrapping", header("SVST", 0x0CCCCCCD), 0},
        // 28 x count is 24 in 32 bits.
        RefusedHeader{"requestCountWrapping", header("SVRR", 0x0924924A), 0},
        RefusedHeader{"lookupAnswerPastBuffer", header("SVST", 51), 0},
        RefusedHeader{"challengePastBuffer", header("ATCH", 1017), 0},
        RefusedHeader{"challengeShorterThanItsFields",
                      ByteWriter().tag("ATCH").u32(8).u32(1).u16(0).u16(0).bytes, 1},
        RefusedHeader{"challengeDataPastBody",
                      ByteWriter()
                          .tag("ATCH")
                          .u32(16)
                          .u32(1)
                          .u16(0)
                          .u16(0)
                          .u16(2)
                          .u16(3)
                          .raw({1, 2, 3, 4})
                          .bytes,
                      1}),
    [](const testing::TestParamInfo<RefusedHeader>& info) { return info.param.name; });

// Fifty records make a 1004-byte body, which is accepted. Only the last record matches, and the
// lookup completes with one callback.
TEST(QslClient, theLongestBodyThatFitsIsTaken) {
    RecordingQslClient client;
    auto records = lookupRecords({VersionServiceID});
    client.LookupServiceID(records);
    std::vector<ServiceID> fifty(50, ServiceID{{9, 9, 9, 9}});
    fifty.back() = VersionServiceID;
    client.feed(lookupAnswer(fifty));
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnLookupNetService", 0, 0}}));
}
