// The console connection, the capture and Set Pose against the test console on 127.0.0.1.
#include "link/ConsoleConnection.h"
#include "link/PoseTransfer.h"
#include "model/KoruJoints.h"
#include "support/FakeJoints.h"
#include "support/SendRecord.h"
#include "support/TestConsole.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The greeting is 21 bytes: 18 of text, "\r\n" and the '>' prompt at which a reader stops.
const std::string Greeting = "Koru console ready\r\n>";

// Each test gets a fresh TestConsole on its own port, a ConsoleConnection whose line-end callback
// counts into lineEnds, and FakeJoints for the capture to write into.
class ConsoleConnectionTest : public testing::Test {
protected:
    void connect() {
        // A fatal assertion in a helper returns only from the helper. Callers therefore should not
        // count on the test ending here.
        ASSERT_EQ(console.connect("127.0.0.1", robot->port(), 2s), ConsoleConnect::Connected);
    }
    // Connected, with the greeting read up to its prompt as the panel does.
    void connectAndGreet() {
        connect();
        // reading() turns false once the reader has reached the prompt. waitFor polls for that,
        // and then the buffer must hold exactly the greeting.
        ASSERT_TRUE(console.StartReader());
        ASSERT_TRUE(TestConsole::waitFor([&] { return !console.reading(); }));
        ASSERT_EQ(console.buffer().snapshot(), Greeting);
    }
    // Maps a dump position to its joint name through TestConsole::DumpNames and reads that motor.
    // The tests rely on untouched motors reading 0.
    float joint(int dumpPosition) const {
        return joints.getMotor(TestConsole::DumpNames[static_cast<std::size_t>(dumpPosition)]);
    }

    // The console is held by pointer so that a test can destroy it and leave its port closed.
    std::unique_ptr<TestConsole> robot = std::make_unique<TestConsole>();
    // It is atomic because the callback may run on the reader's thread while the test reads the
    // count.
    std::atomic<int> lineEnds{0};
    // lineEnds is declared before console, so the callback's target exists first. It is also
    // destroyed only after the connection, and with it the reader, is gone.
    ConsoleConnection console{[this] { ++lineEnds; }};
    FakeJoints joints;
};

TEST_F(ConsoleConnectionTest, ReaderTakesTheGreetingUpToThePrompt) {
    connectAndGreet();
    EXPECT_TRUE(console.connected());
    // Its one CR, and its prompt.
    EXPECT_EQ(lineEnds, 2);
}

TEST_F(ConsoleConnectionTest, NoConnectionToAClosedPortOrToNoAddress) {
    const std::uint16_t port = robot->port();
    // Destroying the console closes its listener, so the same port now refuses.
    robot.reset();
    EXPECT_EQ(console.connect("127.0.0.1", port, 2s), ConsoleConnect::ConnectionFailed);
    EXPECT_FALSE(console.connected());
    // No Contents Control panel gives no address; 0.0.0.0 would reach this machine.
    for (const char* address : {"", "0.0.0.0", "localhost", "127.0.0.1; rm"})
        EXPECT_EQ(console.connect(address, port, 2s), ConsoleConnect::ConnectionFailed) << address;
    // After only failed connects, nothing can be sent.
    EXPECT_FALSE(console.send("9\r"));
}

TEST_F(ConsoleConnectionTest, CaptureHeadChangesOnlyTheFirstFourJointsOfTheDump) {
    connectAndGreet();
    // A Head capture takes only dump positions 0 to 3. Every other position must keep its 0.
    ASSERT_EQ(capturePose(console, joints, CapturePart::Head, 5s), CaptureOutcome::Captured);
    // (p + 1) * 1.5, negative at odd p.
    EXPECT_EQ(joint(0), 1.5f);
    EXPECT_EQ(joint(1), -3.0f);
    EXPECT_EQ(joint(2), 4.5f);
    EXPECT_EQ(joint(3), -6.0f);
    for (int p = 4; p < TestConsole::DumpJointCount; ++p)
        EXPECT_EQ(joint(p), 0.0f) << p;
    // The last line the console received from the capture is a bare carriage return.
    EXPECT_EQ(robot->lines().back().text, "\r");
    // The prompt is left for the reader the panel starts next.
    ASSERT_TRUE(console.StartReader());
    EXPECT_TRUE(TestConsole::waitFor([&] { return !console.reading(); }));
    EXPECT_EQ(console.buffer().snapshot().back(), '>');
}

struct PartCase {
    CapturePart part;
    std::vector<int> positions;
};
// Indexed by the enum's integer value, so the names must follow CapturePart's order.
void PrintTo(const PartCase& c, std::ostream* out) {
    const char* names[] = {"All", "Head", "FrontLegs", "RearLegs"};
    *out << names[static_cast<int>(c.part)];
}

class CapturePartTest : public ConsoleConnectionTest,
                        public testing::WithParamInterface<PartCase> {};

TEST_P(CapturePartTest, AppliesItsPositionsOnly) {
    connectAndGreet();
    ASSERT_EQ(capturePose(console, joints, GetParam().part, 5s), CaptureOutcome::Captured);
    std::vector<int> changed;
    // Every dumpDegrees value, (p + 1) * 1.5, is non-zero. A position is therefore either taken
    // from the dump or still 0, never both.
    for (int p = 0; p < TestConsole::DumpJointCount; ++p) {
        if (joint(p) == TestConsole::dumpDegrees(p))
            changed.push_back(p);
        else
            EXPECT_EQ(joint(p), 0.0f);
    }
    EXPECT_EQ(changed, GetParam().positions);
}

// Positions 4 and 5 change only under All. The leg parts interleave: 6–8 with 12–14, and 9–11 with
// 15–17.
INSTANTIATE_TEST_SUITE_P(Parts, CapturePartTest,
                         testing::Values(PartCase{CapturePart::Head, {0, 1, 2, 3}},
                                         PartCase{CapturePart::FrontLegs, {6, 7, 8, 12, 13, 14}},
                                         PartCase{CapturePart::RearLegs, {9, 10, 11, 15, 16, 17}},
                                         PartCase{CapturePart::All,
                                                  {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                                   15, 16, 17}}));

struct FaultCase {
    TestConsole::DumpFault fault;
    CaptureOutcome outcome;
    // The number of leading dump positions expected to hold their dumped angle when the capture
    // stops.
    int appliedBefore;
};
// Follows DumpFault's order. It also covers None and Silent, which this suite does not use.
void PrintTo(const FaultCase& c, std::ostream* out) {
    const char* names[] = {"None", "LongNameLine", "LongHeaderLine", "CloseMidDump", "Silent"};
    *out << names[static_cast<int>(c.fault)];
}

class CaptureFaultTest : public ConsoleConnectionTest,
                         public testing::WithParamInterface<FaultCase> {};

TEST_P(CaptureFaultTest, StopsAndKeepsWhatWasApplied) {
    connectAndGreet();
    robot->setDumpFault(GetParam().fault);
    // Positions below appliedBefore keep the value already applied and the rest stay 0, so a
    // failed capture does not undo earlier joints.
    EXPECT_EQ(capturePose(console, joints, CapturePart::All, 5s), GetParam().outcome);
    for (int p = 0; p < TestConsole::DumpJointCount; ++p)
        EXPECT_EQ(joint(p), p < GetParam().appliedBefore ? TestConsole::dumpDegrees(p) : 0.0f) << p;
}

// An over-long line fails before any joint is applied. A close in mid-dump ends after five.
INSTANTIATE_TEST_SUITE_P(
    Faults, CaptureFaultTest,
    testing::Values(FaultCase{TestConsole::DumpFault::LongNameLine, CaptureOutcome::BadDump, 0},
                    FaultCase{TestConsole::DumpFault::LongHeaderLine, CaptureOutcome::BadDump, 0},
                    FaultCase{TestConsole::DumpFault::CloseMidDump, CaptureOutcome::ConnectionEnded,
                              5}));

TEST_F(ConsoleConnectionTest, ByteByByteDeliveryGivesTheSamePose) {
    connectAndGreet();
    // Every byte now arrives in a delivery of its own, which is why the limit is raised to 10 s.
    robot->setByteByByte(true);
    ASSERT_EQ(capturePose(console, joints, CapturePart::All, 10s), CaptureOutcome::Captured);
    for (int p = 0; p < TestConsole::DumpJointCount; ++p)
        EXPECT_EQ(joint(p), TestConsole::dumpDegrees(p)) << p;
}

TEST_F(ConsoleConnectionTest, SilentConsoleEndsTheCaptureAtItsLimit) {
    connectAndGreet();
    robot->setDumpFault(TestConsole::DumpFault::Silent);
    const auto start = Clock::now();
    // The outcome must not come before the 200 ms limit, nor long after it.
    EXPECT_EQ(capturePose(console, joints, CapturePart::All, 200ms), CaptureOutcome::TimedOut);
    EXPECT_GE(Clock::now() - start, 200ms);
    EXPECT_LT(Clock::now() - start, 2s);
}

TEST_F(ConsoleConnectionTest, OverflowingOutputRestartsTheBufferFromEmpty) {
    // 700,000 bytes of filler go out before each reply, so the buffer fills past its capacity.
    robot->setReplyPadding(700000);
    connect();
    ASSERT_TRUE(console.StartReader());
    // The limit is raised to 60 s for the volume of filler.
    ASSERT_TRUE(TestConsole::waitFor([&] { return !console.reading(); }, 60s));
    // 7000 filler lines of 100 bytes and the 21-byte greeting: 700,021 bytes, of which the
    // last 700,021 - 655,536 = 44,485 remain.
    const std::string text = console.buffer().snapshot();
    EXPECT_EQ(text.size(), 44485u);
    // After restarting from empty, the buffer must still end with the whole greeting, so the
    // prompt is still found.
    EXPECT_EQ(text.substr(text.size() - Greeting.size()), Greeting);
}

TEST_F(ConsoleConnectionTest, OverflowingDumpStillCaptures) {
    connectAndGreet();
    // The dump now follows 700,000 bytes of filler, so the capture must find its header after the
    // buffer has restarted.
    robot->setReplyPadding(700000);
    ASSERT_EQ(capturePose(console, joints, CapturePart::All, 60s), CaptureOutcome::Captured);
    for (int p = 0; p < TestConsole::DumpJointCount; ++p)
        EXPECT_EQ(joint(p), TestConsole::dumpDegrees(p)) << p;
    const std::string text = console.buffer().snapshot();
    // Less than the capacity remains although the filler alone was 700,000 bytes.
    EXPECT_LT(text.size(), ConsoleBuffer::DefaultCapacity);
    // The last angle, (17 + 1) * 1.5 at an odd position.
    EXPECT_EQ(text.substr(text.size() - 12), "-27.000000\r\n");
}

TEST_F(ConsoleConnectionTest, SetPoseSendsNinetyNineThenTwentyPacedLinesInKeyOrder) {
    connectAndGreet();
    // Sets joints in KoruJoints order. Line i + 1 carries KoruJoints[i]: a sign flag, then four
    // digits of tenths of a degree. So -12.34 gives "1 0123", 5.0 gives "0 0050", -0.05 rounds to
    // "0 0000" with sign 0, and 2.3 gives "0 0023".
    joints.setMotor(std::string(KoruJoints[0].usbName), -12.34f);
    joints.setMotor(std::string(KoruJoints[1].usbName), 5.0f);
    joints.setMotor(std::string(KoruJoints[2].usbName), -0.05f);
    joints.setMotor(std::string(KoruJoints[19].usbName), 2.3f);
    std::vector<std::chrono::milliseconds> waits;
    SendRecord record;
    record.watch(console);
    const auto start = Clock::now();
    // The pause callback records each requested pause and sleeps in 1 ms steps until more than
    // that pause has passed, since the loop runs while the elapsed time is at most the pause. It
    // then returns true.
    ASSERT_EQ(uploadPose(console, joints,
                         [&](std::chrono::milliseconds pause) {
                             waits.push_back(pause);
                             const auto from = Clock::now();
                             while (Clock::now() - from <= pause)
                                 std::this_thread::sleep_for(1ms);
                             return true;
                         }),
              UploadOutcome::Sent);
    // More than 50 ms, then more than 10 ms after each of the twenty lines.
    EXPECT_GT(Clock::now() - start, 250ms);
    // 21 pauses: 50 ms after "99\r", then 10 ms after each of the twenty lines. Only the first and
    // last are checked here.
    ASSERT_EQ(waits.size(), 21u);
    EXPECT_EQ(waits.front(), 50ms);
    EXPECT_EQ(waits.back(), 10ms);

    // The console receives on its own. "99\r" is 3 bytes and each line is 7, so the wait runs
    // until all 143 have arrived.
    ASSERT_TRUE(TestConsole::waitFor([&] { return robot->bytesReceived() >= 143; }));
    EXPECT_EQ(robot->bytesReceived(), 3u + 20u * 7u);
    const std::vector<TestConsole::Line> lines = robot->lines();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0].text, "99\r");
    EXPECT_EQ(lines[1].text, "1 0123\r");
    EXPECT_EQ(lines[2].text, "0 0050\r");
    EXPECT_EQ(lines[3].text, "0 0000\r");
    EXPECT_EQ(lines[20].text, "0 0023\r");
    for (int i = 4; i < 20; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].text, "0 0000\r") << i;
    // Each line went out in a send of its own, more than 50 ms after "99\r" and more than
    // 10 ms after the line before, by the sender's clock: a busy machine may wake the console
    // late for one line and early for the next, so arrival times prove nothing.
    ASSERT_EQ(record.sends.size(), 21u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(record.sends[i].bytes, lines[i].text) << i;
    // The first gap is between "99\r" and the first joint line. Later gaps are between joint
    // lines.
    EXPECT_GT(record.gapBefore(1), 50ms);
    for (std::size_t i = 2; i < record.sends.size(); ++i)
        EXPECT_GT(record.gapBefore(i), 10ms) << i;
}

TEST_F(ConsoleConnectionTest, DisconnectWakesABlockedReaderAndJoinsIt) {
    connectAndGreet();
    // Nothing more comes: the reader waits in its read.
    ASSERT_TRUE(console.StartReader());
    // The sleep gives the reader time to block in its read, since nothing follows the greeting.
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(console.reading());
    const auto start = Clock::now();
    // It must return within a second and report no failed shutdown, close or thread join.
    const ConsoleDisconnect result = console.disconnect();
    EXPECT_LT(Clock::now() - start, 1s);
    EXPECT_FALSE(result.shutdownFailed);
    EXPECT_FALSE(result.closeFailed);
    EXPECT_FALSE(result.threadFailed);
    EXPECT_FALSE(console.readerRunning());
    EXPECT_FALSE(console.connected());
    EXPECT_TRUE(TestConsole::waitFor([&] { return !robot->clientConnected(); }));
}

TEST_F(ConsoleConnectionTest, DisconnectMidOutputJoinsTheReader) {
    // Two million filler bytes, sent one at a time, keep the reader busy in mid-output.
    robot->setReplyPadding(2000000);
    robot->setByteByByte(true);
    connect();
    ASSERT_TRUE(console.StartReader());
    // Disconnecting only after more than 100 bytes have been buffered makes sure the reader is
    // inside the stream.
    ASSERT_TRUE(TestConsole::waitFor([&] { return console.buffer().size() > 100; }));
    console.disconnect();
    EXPECT_FALSE(console.readerRunning());
}

TEST_F(ConsoleConnectionTest, StoppedReaderLeavesTheRestForTheNextReader) {
    robot->setReplyPadding(300000);
    connect();
    ASSERT_TRUE(console.StartReader());
    ASSERT_TRUE(TestConsole::waitFor([&] { return console.buffer().size() > 0; }));
    // The reader is stopped while filler is still arriving. The unread rest stays in the socket.
    console.stopReader();
    EXPECT_FALSE(console.readerRunning());
    // With no padding, the reply to "5\r" is only "Command 5 done\r\n>".
    robot->setReplyPadding(0);
    ASSERT_TRUE(console.send("5\r"));
    ASSERT_TRUE(console.StartReader());
    ASSERT_TRUE(TestConsole::waitFor([&] { return !console.reading(); }, 60s));
    // 3000 filler lines, the greeting and "Command 5 done\r\n>": no byte lost or read twice.
    EXPECT_EQ(console.buffer().size(), 300000u + 21u + 17u);
}

} // namespace

namespace {

TEST_F(ConsoleConnectionTest, CommandsSentBeforeThePromptAreReadToTheLastPrompt) {
    connect();
    // The greeting's reader may not have reached its prompt when the next commands go.
    ASSERT_TRUE(console.StartReader());
    // Each StartReader call succeeds even if an earlier reader may still be running. The buffer
    // must hold all three replies in order, each once.
    ASSERT_TRUE(console.send("5\r"));
    ASSERT_TRUE(console.StartReader());
    ASSERT_TRUE(console.send("6\r"));
    ASSERT_TRUE(console.StartReader());
    ASSERT_TRUE(TestConsole::waitFor([&] { return !console.reading(); }));
    EXPECT_EQ(console.buffer().snapshot(), Greeting + "Command 5 done\r\n>Command 6 done\r\n>");
}

} // namespace

namespace {

// A listener on 127.0.0.1 that never accepts: once its queue is full, a connection attempt
// gets no answer at all, as from a robot that is switched off.
class FullListener {
public:
    // Binds to port 0, since sin_port is zero from the value-initialisation, so the system picks a
    // free loopback port. listen with backlog 0 accepts nothing.
    FullListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname needs size set to the buffer's length, because it reads and writes that
        // argument.
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        // The port the system chose, converted to host byte order.
        port = ntohs(address.sin_port);
        // Four non-blocking connects fill the listener's queue. The connect attempt under test
        // then gets no reply.
        for (int& filler : fillers_) {
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        // Gives the filler connects time to settle into the queue before a test uses the port.
        std::this_thread::sleep_for(50ms);
    }
    ~FullListener() {
        for (int filler : fillers_)
            ::close(filler);
        ::close(listener_);
    }
    std::uint16_t port = 0;

private:
    int listener_ = -1;
    int fillers_[4] = {-1, -1, -1, -1};
};

TEST(ConsoleConnect, SilentHostEndsTheAttemptAtItsLimit) {
    FullListener silent;
    ConsoleConnection console;
    const auto start = Clock::now();
    // The attempt must last at least its 300 ms limit and end well before 3 s.
    EXPECT_EQ(console.connect("127.0.0.1", silent.port, 300ms), ConsoleConnect::ConnectionFailed);
    EXPECT_GE(Clock::now() - start, 300ms);
    EXPECT_LT(Clock::now() - start, 3s);
    EXPECT_FALSE(console.connected());
}

} // namespace
