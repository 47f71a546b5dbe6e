// The file-transfer command lines and the reply table, without a socket.
#include "support/RecordingKxftpClient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Call = RecordingKxftpClient::Call;
using Lines = std::vector<std::string>;

// Greeted and logged on, as a session is before its first upload.
void logOn(RecordingKxftpClient& client) {
    // The 331 and 230 arrive in one feed, so PASS goes out and the logon completes within that
    // single call, as MergedRepliesAreEachHandledInTurn checks on its own.
    client.feed("220 ready\r\n");
    client.LogOn("ZEDRUVWAGHomble", "ZEDRUVWAGHomble");
    client.feed("331 password\r\n230 logged on\r\n");
    // Clearing both recordings lets each table case compare only what its own reply produces,
    // without USER, PASS, OnOpenConnection or OnLogOn in the way.
    client.sent.clear();
    client.calls.clear();
}

} // namespace

// The address goes out high byte first, then the port as port / 256 and port % 256: 1025 is 4 *
// 256 + 1, so "4,1", and 256 gives "1,0". The first case's third address byte is zero and must
// still appear as 0.
TEST(KxftpPortArgument, FourAddressNumbersThenThePortsHighAndLowByte) {
    EXPECT_EQ(kxftp::portArgument((192u << 24) | (168u << 16) | 5u, 1025), "192,168,0,5,4,1");
    EXPECT_EQ(kxftp::portArgument(0x7F000001, 256), "127,0,0,1,1,0");
    EXPECT_EQ(kxftp::portArgument(0xFFFFFFFF, 65535), "255,255,255,255,255,255");
}

// The cases pin the length boundary at exactly the limit (31 bytes fits, 32 does not; 127 fits,
// 128 does not). They also refuse any text holding a CR, LF or NUL, whatever its length, because
// such a byte would split or cut the line the text is placed into.
TEST(KxftpCommandLine, TextsThatWouldBreakTheLineDoNotFit) {
    struct Case {
        std::string text;
        std::size_t limit;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"ZEDRUVWAGHomble", 31, true},
        {std::string(31, 'a'), 31, true},
        {std::string(32, 'a'), 31, false},
        {"user\r\nDELE x", 31, false},
        {"user\n", 31, false},
        {std::string("us\0er", 5), 31, false},
        {"SO_NETMOTION/NETMTN.VDA", 127, true},
        {std::string(127, 'n'), 127, true},
        {std::string(128, 'n'), 127, false},
    };
    // Streaming the size makes failures readable, since texts of 128 letters or with control bytes
    // do not print usefully.
    for (const Case& c : cases)
        EXPECT_EQ(kxftp::fitsCommandLine(c.text, c.limit), c.fits) << c.text.size();
}

// The trailing CRLF is dropped from each logged line, and the PASS argument is replaced by four
// asterisks whatever its length; a STOR line is otherwise logged as sent.
TEST(KxftpCommandLine, ThePasswordNeverShowsInALoggedLine) {
    EXPECT_EQ(kxftp::loggableCommandLine("PASS ZEDRUVWAGHomble\r\n"), "PASS ****");
    EXPECT_EQ(kxftp::loggableCommandLine("STOR SO_NETMWC/VRN-5.MWC\r\n"),
              "STOR SO_NETMWC/VRN-5.MWC");
}

// Each pair breaks one rule that fitsCommandLine enforces: a CRLF in the password, an LF in the
// user, or 32 bytes against the 31-byte limit. No greeting is fed, so the client is still in
// Greeting.
TEST(KxftpClientTest, LogOnRefusesAUserOrPasswordThatWouldInjectACommand) {
    for (const auto& [user, password] :
         std::vector<std::pair<std::string, std::string>>{{"ok", "bad\r\nDELE *"},
                                                          {"bad\nQUIT", "ok"},
                                                          {std::string(32, 'u'), "ok"},
                                                          {"ok", std::string(32, 'p')}}) {
        RecordingKxftpClient client;
        EXPECT_EQ(client.LogOn(user, password), kxftp::BadArgument);
        // A refusal happens before USER is written and leaves the state untouched, so a caller can
        // retry on the same client.
        EXPECT_TRUE(client.sent.empty());
        EXPECT_EQ(client.state(), KxftpClient::Greeting);
    }
}

TEST(KxftpClientTest, AWholeSessionSendsTheLinesInOrderAndTheSecondUploadSkipsType) {
    RecordingKxftpClient client;
    client.feed("220 KORU ready\r\n");
    ASSERT_EQ(client.LogOn("ZEDRUVWAGHomble", "ZEDRUVWAGHomble"), 0);
    // LoggedOn is reported as soon as USER has gone out, before 331 or 230 arrive; the reply table
    // relies on this by feeding logon replies in that same state.
    EXPECT_EQ(client.state(), KxftpClient::LoggedOn);
    client.feed("331 send password\r\n");
    client.feed("230 logged on\r\n");
    // The first upload begins with TYPE I, and PORT and STOR wait for the 200 to each command
    // before them.
    ASSERT_EQ(client.upload("SO_NETMWC/VRN-5.MWC", "127,0,0,1,4,1"), 0);
    EXPECT_EQ(client.state(), KxftpClient::TypeSent);
    client.feed("200 type\r\n");
    client.feed("200 port\r\n");
    EXPECT_EQ(client.state(), KxftpClient::Storing);
    client.feed("150 opening\r\n");
    // The byte count given here comes back as the third field of the OnSendFile call once 226
    // arrives.
    client.finishData(7);
    client.feed("226 done\r\n");
    EXPECT_EQ(client.state(), KxftpClient::LoggedOn);
    ASSERT_EQ(client.upload("SO_NETMOTION/NETMTN.VDA", "127,0,0,1,1,0"), 0);
    EXPECT_EQ(client.state(), KxftpClient::PortSent);
    client.feed("200 port\r\n150 opening\r\n");
    client.finishData(0);
    client.feed("226 done\r\n");
    ASSERT_EQ(client.LogOff(), 0);
    client.feed("221 bye\r\n");

    EXPECT_EQ(client.sent,
              (Lines{"USER ZEDRUVWAGHomble\r\n", "PASS ZEDRUVWAGHomble\r\n", "TYPE I\r\n",
                     "PORT 127,0,0,1,4,1\r\n", "STOR SO_NETMWC/VRN-5.MWC\r\n",
                     "PORT 127,0,0,1,1,0\r\n", "STOR SO_NETMOTION/NETMTN.VDA\r\n", "QUIT\r\n"}));
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnOpenConnection", 0},
                                               {"OnLogOn", 0},
                                               {"OnSendFile", 0, 7},
                                               {"OnSendFile", 0, 0},
                                               {"OnLogOff", 0}}));
    // transfersBegun counts the 150 replies that opened data, one per upload; controlEnds shows
    // the control connection ended exactly once after 221.
    EXPECT_EQ(client.transfersBegun, 2);
    EXPECT_EQ(client.controlEnds, 1);
    EXPECT_EQ(client.state(), KxftpClient::Closed);
}

// One reply in a given state: what the state's callback hears and what goes out.
struct ReplyCase {
    const char* name;
    KxftpClient::State state;
    const char* reply;
    std::vector<Call> calls;
    Lines sent;
};

class KxftpReplyTable : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(KxftpReplyTable, EachReplyInItsState) {
    const ReplyCase& c = GetParam();
    RecordingKxftpClient client;
    logOn(client);
    client.upload("SO_NETLED/NETLED.VDA");
    client.sent.clear();
    client.enter(c.state);
    client.feed(c.reply);
    EXPECT_EQ(client.calls, c.calls);
    EXPECT_EQ(client.sent, c.sent);
}

// The callback follows the state: OnOpenConnection in Greeting, OnLogOn in LoggedOn, OnSendFile in
// TypeSent, PortSent and Storing, and nothing in Closed. Refusal codes arrive unchanged, for
// example 530 in LoggedOn gives OnLogOn 530. Replies that merely pass over, such as 214, 999, a
// code like "2x6", an empty line, or 125 outside a store, produce neither a call nor a line.
// "331\r\r\n" shows that an extra CR before the LF still yields a 331 that sends PASS.
INSTANTIATE_TEST_SUITE_P(
    Replies, KxftpReplyTable,
    ::testing::Values(
        ReplyCase{"unexpected226", KxftpClient::LoggedOn, "226 done\r\n", {{"OnLogOn", -4}}, {}},
        ReplyCase{"unexpected150", KxftpClient::LoggedOn, "150 go\r\n", {{"OnLogOn", -4}}, {}},
        ReplyCase{"unexpected200", KxftpClient::LoggedOn, "200 ok\r\n", {{"OnLogOn", -4}}, {}},
        ReplyCase{"unexpected250", KxftpClient::PortSent, "250 ok\r\n", {{"OnSendFile", -4}}, {}},
        ReplyCase{"expected250", KxftpClient::Storing, "250 ok\r\n", {}, {}},
        ReplyCase{"refusedPassword",
                  KxftpClient::LoggedOn,
                  "530 not logged in\r\n",
                  {{"OnLogOn", 530}},
                  {}},
        ReplyCase{"aborted", KxftpClient::Storing, "426 aborted\r\n", {{"OnSendFile", 426}}, {}},
        ReplyCase{"busy", KxftpClient::TypeSent, "450 busy\r\n", {{"OnSendFile", 450}}, {}},
        ReplyCase{"localError", KxftpClient::Storing, "451 error\r\n", {{"OnSendFile", 451}}, {}},
        ReplyCase{"syntax", KxftpClient::PortSent, "500 what\r\n", {{"OnSendFile", 500}}, {}},
        ReplyCase{"badSequence", KxftpClient::LoggedOn, "503 sequence\r\n", {{"OnLogOn", 503}}, {}},
        ReplyCase{"greetingRefused",
                  KxftpClient::Greeting,
                  "530 no\r\n",
                  {{"OnOpenConnection", 530}},
                  {}},
        ReplyCase{
            "ignored", KxftpClient::LoggedOn, "125 214 999 x\r\n214 help\r\n999 x\r\n", {}, {}},
        ReplyCase{"notANumber", KxftpClient::LoggedOn, "2x6 done\r\n\r\n", {}, {}},
        ReplyCase{"passwordAfterCrCr",
                  KxftpClient::LoggedOn,
                  "331\r\r\n",
                  {},
                  {"PASS ZEDRUVWAGHomble\r\n"}},
        ReplyCase{
            "typeThenPort", KxftpClient::TypeSent, "200 ok\r\n", {}, {"PORT 127,0,0,1,4,1\r\n"}},
        ReplyCase{"portThenStore",
                  KxftpClient::PortSent,
                  "200 ok\r\n",
                  {},
                  {"STOR SO_NETLED/NETLED.VDA\r\n"}},
        ReplyCase{"closedState", KxftpClient::Closed, "426 x\r\n", {}, {}},
        // Refusals beyond the six named ones reach the state's callback the same way.
        ReplyCase{"readOnlyTarget",
                  KxftpClient::Storing,
                  "550 Not enough privileges.\r\n",
                  {{"OnSendFile", 550}},
                  {}},
        ReplyCase{"noRoom452", KxftpClient::Storing, "452 no room\r\n", {{"OnSendFile", 452}}, {}},
        ReplyCase{"noRoom552", KxftpClient::Storing, "552 no room\r\n", {{"OnSendFile", 552}}, {}},
        ReplyCase{"serviceGoneMidUpload",
                  KxftpClient::TypeSent,
                  "421 closing\r\n",
                  {{"OnSendFile", 421}},
                  {}},
        ReplyCase{
            "serviceGoneIdle", KxftpClient::LoggedOn, "421 closing\r\n", {{"OnLogOn", 421}}, {}},
        ReplyCase{"serviceGoneAtGreeting",
                  KxftpClient::Greeting,
                  "421 too many users\r\n",
                  {{"OnOpenConnection", 421}},
                  {}},
        ReplyCase{"unknownRefusal", KxftpClient::PortSent, "504 no\r\n", {{"OnSendFile", 504}}, {}},
        ReplyCase{"alreadyOpenOutsideAStore", KxftpClient::PortSent, "125 open\r\n", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// In Storing a 125 opens data exactly as 150 does: transfersBegun rises, yet nothing is reported
// until the 226.
TEST(KxftpClientTest, A125ToStoreStartsTheDataAs150Does) {
    RecordingKxftpClient client;
    logOn(client);
    client.upload("SO_NETLED/NETLED.VDA");
    client.feed("200 type\r\n200 port\r\n");
    ASSERT_EQ(client.state(), KxftpClient::Storing);
    client.feed("125 Data connection already open. Transfer starting.\r\n");
    EXPECT_EQ(client.transfersBegun, 1);
    EXPECT_TRUE(client.calls.empty());
    client.finishData(3);
    client.feed("226 done\r\n");
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnSendFile", 0, 3}}));
    EXPECT_EQ(client.state(), KxftpClient::LoggedOn);
}

TEST(KxftpClientTest, ItWaitsFromEachLineToItsFinalReplyOnly) {
    RecordingKxftpClient client;
    // The greeting is due from the accept on.
    EXPECT_TRUE(client.waiting());
    client.feed("220 ready\r\n");
    EXPECT_FALSE(client.waiting());
    client.LogOn("u", "p");
    EXPECT_TRUE(client.waiting());
    client.feed("331 pw\r\n");
    // 331 answers USER but sends PASS, so one reply is still owed.
    EXPECT_TRUE(client.waiting());
    client.feed("230 ok\r\n");
    EXPECT_FALSE(client.waiting());
    client.upload("SO_NETLED/NETLED.VDA");
    client.feed("200 type\r\n200 port\r\n");
    EXPECT_TRUE(client.waiting());
    // 150 and 125 are preliminary: the 226 is still due while the data goes.
    client.feed("150 opening\r\n");
    EXPECT_TRUE(client.waiting());
    client.feed("226 done\r\n");
    EXPECT_FALSE(client.waiting());
    client.upload("SO_NETLED/NETLED.VDA");
    client.feed("550 refused\r\n");
    EXPECT_FALSE(client.waiting());
    client.LogOff();
    EXPECT_TRUE(client.waiting());
    client.feed("221 bye\r\n");
    EXPECT_FALSE(client.waiting());
}

class KxftpStrayReplies : public ::testing::TestWithParam<const char*> {};

// Each stray text is fed twice; neither feed may answer USER, restart the limit (steps stays put),
// call back or send anything.
TEST_P(KxftpStrayReplies, AnswerNothingAndLeaveTheTimeLimitRunning) {
    RecordingKxftpClient client;
    client.feed("220 ready\r\n");
    client.LogOn("u", "p");
    client.calls.clear();
    // steps is read after USER went out, so any change would come only from the strays.
    const int steps = client.steps;
    client.feed(GetParam());
    client.feed(GetParam());
    EXPECT_EQ(client.repliesDue(), 1);
    EXPECT_EQ(client.steps, steps);
    EXPECT_TRUE(client.calls.empty());
    EXPECT_EQ(client.sent, (Lines{"USER u\r\n"}));
    // The reply that USER waits for still counts.
    client.feed("\r\n331 pw\r\n");
    EXPECT_EQ(client.sent, (Lines{"USER u\r\n", "PASS p\r\n"}));
    EXPECT_EQ(client.repliesDue(), 1);
}

INSTANTIATE_TEST_SUITE_P(Stray, KxftpStrayReplies,
                         ::testing::Values("x", "hello\r\n", "202 noted\r\n",
                                           "332 need account\r\n", "214 help\r\n", "125 open\r\n"));

// steps advances once per reply answered and once per command sent.
TEST(KxftpClientTest, EachCommandSentStartsTheLimitAndEachAnswerMovesItOn) {
    RecordingKxftpClient client;
    int steps = client.steps;
    client.feed("220 ready\r\n");
    EXPECT_EQ(client.steps, ++steps);
    EXPECT_FALSE(client.waiting());
    client.LogOn("u", "p");
    EXPECT_EQ(client.steps, ++steps);
    // 331 answers USER, and PASS goes out.
    client.feed("331 pw\r\n");
    // Worked count: 331 answers USER (+1) and PASS goes out (+1), so +2, and only PASS's reply is
    // still owed.
    EXPECT_EQ(client.steps, steps += 2);
    EXPECT_EQ(client.repliesDue(), 1);
}

TEST(KxftpClientTest, AQuitDuringAnUploadWaitsForBothRepliesAndReportsOnlyTheEnd) {
    RecordingKxftpClient client;
    logOn(client);
    client.upload("SO_NETLED/NETLED.VDA");
    client.feed("200 type\r\n200 port\r\n150 opening\r\n");
    // After 150 only the 226 is owed; LogOff adds QUIT's reply without waiting for it, making two.
    ASSERT_EQ(client.repliesDue(), 1);
    ASSERT_EQ(client.LogOff(), 0);
    EXPECT_EQ(client.repliesDue(), 2);
    client.finishData(7);
    // With QUIT behind, the 226 is taken quietly: no OnSendFile, so the calls stay empty.
    client.feed("226 done\r\n");
    // The 221 is still due, and timed.
    EXPECT_EQ(client.repliesDue(), 1);
    EXPECT_TRUE(client.waiting());
    EXPECT_TRUE(client.calls.empty());
    client.feed("221 bye\r\n");
    EXPECT_FALSE(client.waiting());
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnLogOff", 0}}));
    EXPECT_EQ(client.state(), KxftpClient::Closed);
}

TEST(KxftpClientTest, AfterQuitNothingMoreGoesOutAndAFailureEndsTheSessionOnce) {
    RecordingKxftpClient client;
    logOn(client);
    client.upload("SO_NETLED/NETLED.VDA");
    ASSERT_EQ(client.LogOff(), 0);
    client.feed("200 type\r\n");
    EXPECT_EQ(client.sent, (Lines{"TYPE I\r\n", "QUIT\r\n"}));
    // A refusal arriving after QUIT ends the session through OnLogOff rather than the upload's
    // callback, and closes the control connection once.
    client.feed("500 no\r\n");
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnLogOff", 500}}));
    EXPECT_EQ(client.controlEnds, 1);
    EXPECT_EQ(client.state(), KxftpClient::Closed);
    // Nothing of an ended session reports again.
    client.feed("226 done\r\n221 bye\r\n");
    EXPECT_EQ(client.calls.size(), 1u);
}

TEST(KxftpClientTest, MergedRepliesAreEachHandledInTurn) {
    RecordingKxftpClient client;
    client.feed("220 ready\r\n");
    client.LogOn("u", "p");
    client.feed("331 pw\r\n230 ok\r\n");
    EXPECT_EQ(client.sent, (Lines{"USER u\r\n", "PASS p\r\n"}));
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnOpenConnection", 0}, {"OnLogOn", 0}}));
}

TEST(KxftpClientTest, AMultiLineReplyIsHandledOnce) {
    RecordingKxftpClient client;
    // Lines "220-" and lines beginning with a space continue the reply, so only the final "220 "
    // line counts.
    client.feed("220-Welcome\r\n220-to the robot\r\n second line\r\n");
    EXPECT_TRUE(client.calls.empty());
    client.feed("220 ready\r\n");
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnOpenConnection", 0}}));
}

TEST(KxftpClientTest, RepliesCutAnywhereAreTakenWhole) {
    RecordingKxftpClient client;
    const std::string stream = "220 ready\r\n";
    // Feeding one byte at a time shows that replies are assembled across reads before they are
    // judged.
    for (char c : stream)
        client.feed(std::string(1, c));
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnOpenConnection", 0}}));
}

TEST(KxftpClientTest, ALongLineIsCutAndTheNextReplyStillCounts) {
    RecordingKxftpClient client;
    // Whatever the client keeps of the 5000-byte line, the 220 after its CRLF must still be
    // recognised.
    client.feed("214 " + std::string(5000, 'x') + "\r\n220 ready\r\n");
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnOpenConnection", 0}}));
}

TEST(KxftpClientTest, MoreThanAKilobyteWaitingDoesNotStallTheSession) {
    RecordingKxftpClient client;
    std::string stream;
    // Each line is 49 bytes, so the loop stops at 84 lines (4116 bytes), the first count that goes
    // past 4096.
    while (stream.size() <= 4096)
        stream += "214 help text that the robot may send at length\r\n";
    client.feed(stream + "220 ready\r\n");
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnOpenConnection", 0}}));
}

TEST(KxftpClientTest, AStoppingCallbackLeavesTheRestForTheNextRead) {
    RecordingKxftpClient client;
    // A false callback result makes feed return false at once, leaving the unread replies
    // buffered.
    client.callbackResult = false;
    EXPECT_FALSE(client.feed("220 ready\r\n214 help\r\n220 again\r\n"));
    EXPECT_EQ(client.calls.size(), 1u);
    client.callbackResult = true;
    // An empty feed drains what was held back, reaching the second 220 and producing one more
    // call.
    EXPECT_TRUE(client.feed(""));
    EXPECT_EQ(client.calls.size(), 2u);
}

TEST(KxftpClientTest, AFailedSendIsReportedThroughTheStatesCallback) {
    RecordingKxftpClient client;
    logOn(client);
    client.upload("SO_NETAUDIO/NETAUDIO.VDA");
    // The send of PORT, triggered by the 200 to TYPE I, fails with 9, and that value reaches the
    // state's callback in place of a reply code.
    client.sendResult = 9;
    client.feed("200 ok\r\n");
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnSendFile", 9}}));
}

// One reply in one state and stage: whether it answers the oldest command due, and what it does.
struct RuleCase {
    const char* name;
    KxftpClient::State state;
    kxftp::Stage stage;
    int code;
    kxftp::ReplyRule rule;
};

class KxftpReplyRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(KxftpReplyRules, AnswersAndActsAsTheTableSays) {
    const RuleCase& c = GetParam();
    // replyRule depends only on state, stage and code; the client applies its result.
    EXPECT_EQ(kxftp::replyRule(c.state, c.stage, c.code), c.rule);
}

using kxftp::ReplyAction;
using kxftp::Stage;
using C = KxftpClient;
// true means the reply is taken as the answer to the oldest command still owed, which removes it
// from repliesDue.
constexpr kxftp::ReplyRule answers(ReplyAction action) {
    return {true, action};
}
// false leaves the owed reply in place; the action can still run, as BeginData does for 150 and
// 125.
constexpr kxftp::ReplyRule passes(ReplyAction action = ReplyAction::None) {
    return {false, action};
}

// In Working, final replies answer and preliminary ones (150, 125) or informational ones (202,
// 214, 250 in Storing) pass. In QuitBehind, the reply owed to the earlier command answers, but a
// 200 drops the upload, a 226 stores without a report, and logon replies do nothing. In Quitting,
// only 221 or a refusal answers.
INSTANTIATE_TEST_SUITE_P(
    Rules, KxftpReplyRules,
    ::testing::Values(
        RuleCase{"greeting", C::Greeting, Stage::Working, 220, answers(ReplyAction::Greeted)},
        RuleCase{"laterGreeting", C::LoggedOn, Stage::Working, 220, passes(ReplyAction::Greeted)},
        RuleCase{"password", C::LoggedOn, Stage::Working, 331, answers(ReplyAction::SendPassword)},
        RuleCase{"loggedOn", C::LoggedOn, Stage::Working, 230, answers(ReplyAction::LoggedOn)},
        RuleCase{"loggedOnWhileStoring", C::Storing, Stage::Working, 230,
                 passes(ReplyAction::LoggedOn)},
        RuleCase{"typeDone", C::TypeSent, Stage::Working, 200, answers(ReplyAction::SendPort)},
        RuleCase{"portDone", C::PortSent, Stage::Working, 200, answers(ReplyAction::SendStore)},
        RuleCase{"stray200", C::LoggedOn, Stage::Working, 200, passes(ReplyAction::Unexpected)},
        RuleCase{"dataReady", C::Storing, Stage::Working, 150, passes(ReplyAction::BeginData)},
        RuleCase{"dataAlreadyOpen", C::Storing, Stage::Working, 125,
                 passes(ReplyAction::BeginData)},
        RuleCase{"early150", C::PortSent, Stage::Working, 150, passes(ReplyAction::Unexpected)},
        RuleCase{"stored", C::Storing, Stage::Working, 226, answers(ReplyAction::Stored)},
        RuleCase{"stray226", C::LoggedOn, Stage::Working, 226, passes(ReplyAction::Unexpected)},
        RuleCase{"fileAction", C::Storing, Stage::Working, 250, passes()},
        RuleCase{"stray250", C::PortSent, Stage::Working, 250, passes(ReplyAction::Unexpected)},
        RuleCase{"help", C::LoggedOn, Stage::Working, 214, passes()},
        RuleCase{"noted", C::LoggedOn, Stage::Working, 202, passes()},
        RuleCase{"aborted", C::Storing, Stage::Working, 426, answers(ReplyAction::Refusal)},
        RuleCase{"noRoom", C::Storing, Stage::Working, 552, answers(ReplyAction::Refusal)},
        RuleCase{"bye", C::LoggedOn, Stage::Working, 221, answers(ReplyAction::EndSession)},
        // After QUIT, with the reply of the command before it still due.
        RuleCase{"typeDoneAfterQuit", C::TypeSent, Stage::QuitBehind, 200,
                 answers(ReplyAction::DropUpload)},
        RuleCase{"portDoneAfterQuit", C::PortSent, Stage::QuitBehind, 200,
                 answers(ReplyAction::DropUpload)},
        RuleCase{"dataReadyAfterQuit", C::Storing, Stage::QuitBehind, 150,
                 passes(ReplyAction::BeginData)},
        RuleCase{"storedAfterQuit", C::Storing, Stage::QuitBehind, 226,
                 answers(ReplyAction::StoredQuietly)},
        RuleCase{"passwordAfterQuit", C::LoggedOn, Stage::QuitBehind, 331,
                 answers(ReplyAction::None)},
        RuleCase{"loggedOnAfterQuit", C::LoggedOn, Stage::QuitBehind, 230,
                 answers(ReplyAction::None)},
        RuleCase{"greetingAfterQuit", C::Greeting, Stage::QuitBehind, 220,
                 answers(ReplyAction::None)},
        RuleCase{"stray200AfterQuit", C::LoggedOn, Stage::QuitBehind, 200, passes()},
        RuleCase{"byeBeforeTheStore", C::Storing, Stage::QuitBehind, 221,
                 answers(ReplyAction::EndSession)},
        RuleCase{"refusedBeforeQuit", C::TypeSent, Stage::QuitBehind, 500,
                 answers(ReplyAction::Refusal)},
        // After QUIT, with only QUIT's own reply due: nothing but its answer counts.
        RuleCase{"stillLoggedOn", C::LoggedOn, Stage::Quitting, 230, passes()},
        RuleCase{"second200", C::TypeSent, Stage::Quitting, 200, passes()},
        RuleCase{"second200AfterPort", C::PortSent, Stage::Quitting, 200, passes()},
        RuleCase{"second226", C::Storing, Stage::Quitting, 226, passes()},
        RuleCase{"late150", C::Storing, Stage::Quitting, 150, passes()},
        RuleCase{"regreeting", C::Greeting, Stage::Quitting, 220, passes()},
        RuleCase{"passwordAgain", C::LoggedOn, Stage::Quitting, 331, passes()},
        RuleCase{"quitDone", C::LoggedOn, Stage::Quitting, 221, answers(ReplyAction::EndSession)},
        RuleCase{"quitRefused", C::LoggedOn, Stage::Quitting, 421, answers(ReplyAction::Refusal)}),
    [](const auto& info) { return std::string(info.param.name); });

// What the client has sent and still waits for once QUIT went out and the robot answered out of
// turn: QUIT's own reply is still due, the limit runs, and nothing more went out.
struct QuitCase {
    const char* name;
    std::string before; // the robot's replies before QUIT, after the logon
    bool upload;        // an upload was started before them
    std::string after;  // the robot's replies after QUIT
    Lines sent;         // since the logon
};

class KxftpRepliesAfterQuit : public ::testing::TestWithParam<QuitCase> {};

// The client is brought to a chosen point, QUIT is sent, and replies arrive out of turn;
// afterwards upload and LogOff both return Quitting without sending.
TEST_P(KxftpRepliesAfterQuit, LeaveQuitsOwnReplyDueAndTheLimitRunning) {
    const QuitCase& c = GetParam();
    RecordingKxftpClient client;
    logOn(client);
    if (c.upload)
        client.upload("SO_NETLED/NETLED.VDA");
    client.feed(c.before);
    ASSERT_EQ(client.LogOff(), 0);
    client.feed(c.after);
    EXPECT_EQ(client.repliesDue(), 1);
    // Nothing that arrived out of turn stopped the limit, so timeLimitReached can still end the
    // session.
    EXPECT_TRUE(client.limitRunning);
    EXPECT_TRUE(client.calls.empty());
    EXPECT_EQ(client.sent, c.sent);
    EXPECT_EQ(client.upload("SO_NETMWC/VRN-5.MWC"), kxftp::Quitting);
    EXPECT_EQ(client.LogOff(), kxftp::Quitting);
    EXPECT_EQ(client.sent, c.sent);
    // Its end still comes, once.
    client.timeLimitReached();
    EXPECT_EQ(client.calls, (std::vector<Call>{{"OnLogOff", kxftp::TimedOut}}));
    EXPECT_EQ(client.state(), KxftpClient::Closed);
    EXPECT_FALSE(client.limitRunning);
}

INSTANTIATE_TEST_SUITE_P(
    OutOfTurn, KxftpRepliesAfterQuit,
    ::testing::Values(
        QuitCase{"stillLoggedOn", "", false, "230 still logged on\r\n", {"QUIT\r\n"}},
        QuitCase{
            "aSecond200AfterType", "", true, "200 type\r\n200 ok\r\n", {"TYPE I\r\n", "QUIT\r\n"}},
        QuitCase{"aSecond200AfterPort",
                 "200 type\r\n",
                 true,
                 "200 port\r\n200 ok\r\n",
                 {"TYPE I\r\n", "PORT 127,0,0,1,4,1\r\n", "QUIT\r\n"}},
        QuitCase{
            "aSecond226",
            "200 type\r\n200 port\r\n150 go\r\n",
            true,
            "226 done\r\n226 done\r\n",
            {"TYPE I\r\n", "PORT 127,0,0,1,4,1\r\n", "STOR SO_NETLED/NETLED.VDA\r\n", "QUIT\r\n"}},
        QuitCase{"aRegreeting", "", false, "220 ready\r\n331 pw\r\n", {"QUIT\r\n"}}),
    [](const auto& info) { return std::string(info.param.name); });
