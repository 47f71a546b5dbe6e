#include "support/TestConsole.h"

#include "model/KoruJoints.h"
#include "platform/TextFormat.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

// Each poll waits at most this long, so the thread sees `stop_` and its lifetime end within about
// one slice.
constexpr int PollMs = 20;

struct RobotCommand {
    const char* text; // without its CR
    const char* meaning;
};
// The console's commands as the robot takes them.
constexpr std::array<RobotCommand, 10> RobotCommands = {{
    {"0", "gain off: head and all legs"},
    {"1", "gain off: head"},
    {"2", "gain off: front legs"},
    {"3", "gain off: rear legs"},
    {"4", "gain off: right front leg"},
    {"5", "gain off: left front leg"},
    {"6", "gain off: right rear leg"},
    {"7", "gain off: left rear leg"},
    {"9", "gain on: head and all legs"},
    {"88", "shutdown"},
}};

// An exact match on the text without its CR, so "09" or "8" gives nullptr.
const char* commandMeaning(const std::string& command) {
    for (const RobotCommand& each : RobotCommands)
        if (command == each.text)
            return each.meaning;
    return nullptr;
}

// One Set Pose line, "%d %04d\r": a sign flag and tenths of a degree.
std::string uploadedAngle(const std::string& line) {
    // Exactly 7 bytes: a '0' or '1' flag, a space, four digits and a CR. The digit search from
    // index 2 must stop at 6, where the CR is, so indexes 2 to 5 are all digits.
    const bool shaped = line.size() == 7 && (line[0] == '0' || line[0] == '1') && line[1] == ' ' &&
                        line[6] == '\r' &&
                        line.find_first_not_of("0123456789", 2) == std::string::size_type{6};
    if (!shaped)
        return "an unreadable angle";
    // For example "1 0125\r" gives 125 tenths and "-12.5 degrees". A zero with the flag set, "1
    // 0000\r", gives "0.0 degrees" with no minus sign.
    const int tenths = std::stoi(line.substr(2, 4));
    return std::string(line[0] == '1' && tenths != 0 ? "-" : "") + std::to_string(tenths / 10) +
           "." + std::to_string(tenths % 10) + " degrees";
}

} // namespace

const std::array<const char*, TestConsole::DumpJointCount> TestConsole::DumpNames = {
    "/r1/c1-Joint2:11",          "/r1/c1/c2-Joint2:12", "/r1/c1/c2/c3-Joint2:13",
    "/r1/c1/c2/c3/c4-Joint2:14", "/r6/c1-Joint2:61",    "/r6/c2-Joint2:62",
    "/r2/c1-Joint2:21",          "/r2/c1/c2-Joint2:22", "/r2/c1/c2/c3-Joint2:23",
    "/r3/c1-Joint2:31",          "/r3/c1/c2-Joint2:32", "/r3/c1/c2/c3-Joint2:33",
    "/r4/c1-Joint2:41",          "/r4/c1/c2-Joint2:42", "/r4/c1/c2/c3-Joint2:43",
    "/r5/c1-Joint2:51",          "/r5/c1/c2-Joint2:52", "/r5/c1/c2/c3-Joint2:53"};

// Position 0 gives 1.5, position 1 gives -3.0 and position 17 gives -27.0.
float TestConsole::dumpDegrees(int position) {
    const float degrees = static_cast<float>(position + 1) * 1.5f;
    return position % 2 ? -degrees : degrees;
}

TestConsole::Pose TestConsole::testPose() {
    Pose pose{};
    for (int p = 0; p < DumpJointCount; ++p)
        pose[static_cast<std::size_t>(p)] = dumpDegrees(p);
    return pose;
}

// In DumpNames' order: the head, the tail, the left front, left rear, right front, right rear leg.
const TestConsole::Pose TestConsole::StandInPose = {-20, 30, 15, -25, 40, -30, 10,  20, 30,
                                                    -40, 25, 90, 10,  20, 30,  -40, 25, 90};

TestConsole::TestConsole() : TestConsole(Options{}) {}

TestConsole::TestConsole(Options options) : options_(std::move(options)) {
    // Built from the requested port, so with port 0 an error names ":0" rather than the port the
    // system would have chosen.
    const std::string where = options_.address + ":" + std::to_string(options_.port);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options_.port);
    // The stand-in never listens beyond this machine.
    if (inet_pton(AF_INET, options_.address.c_str(), &address.sin_addr) != 1 ||
        (ntohl(address.sin_addr.s_addr) >> 24) != 127)
        throw std::runtime_error("cannot listen on " + where + ": not a loopback address");
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A console started again at once finds its port free, whatever connections linger.
    const int reuse = 1;
    // `getsockname` writes the bound address back into `address`, which is how a requested port 0
    // becomes the real port read below.
    socklen_t size = sizeof address;
    // The calls short-circuit in order, so the first one to fail decides the errno that is
    // reported.
    if (listener_ < 0 ||
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 5) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // Saved before `close`, which may set errno itself.
        const int error = errno;
        if (listener_ >= 0)
            ::close(listener_);
        throw std::runtime_error("cannot listen on " + where + ": " + std::strerror(error));
    }
    port_ = ntohs(address.sin_port);
    // The thread starts only once the socket listens. A client that connects before its first poll
    // waits in the backlog.
    thread_ = std::thread(&TestConsole::run, this);
}

// `stop_` ends both `run` and any `sendAll` in progress. The listener is closed only after the
// join, so the thread never polls a closed descriptor.
TestConsole::~TestConsole() {
    stop_ = true;
    thread_.join();
    dropClient();
    ::close(listener_);
}

void TestConsole::setDumpFault(DumpFault fault) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
}

void TestConsole::setReplyPadding(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    padding_ = bytes;
}

void TestConsole::setByteByByte(bool on) {
    std::lock_guard lock(mutex_);
    byteByByte_ = on;
}

// A copy, so the caller can look at it while the thread keeps appending.
std::vector<TestConsole::Line> TestConsole::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t TestConsole::bytesReceived() const {
    std::lock_guard lock(mutex_);
    return bytesReceived_;
}

// The condition is checked before the clock, so it holds if it becomes true by the last check.
// Checks come about every 2 ms.
bool TestConsole::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void TestConsole::run() {
    // After the lifetime the loop ends even if the test never destroys the console. The listener
    // stays open, but later connections are never accepted or greeted.
    const auto end = Clock::now() + options_.lifetime;
    while (!stop_ && Clock::now() < end) {
        if (client_ < 0) {
            pollfd wait{listener_, POLLIN, 0};
            if (::poll(&wait, 1, PollMs) != 1)
                continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // Without Nagle's delay, short replies and single-byte sends leave at once instead of
            // being merged.
            const int noDelay = 1;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
            client_ = client;
            ++connections_;
            // Per-connection state starts again, so an upload or a line left unfinished on an
            // earlier connection cannot swallow the new client's lines.
            uploadLinesLeft_ = 0;
            partial_.clear();
            greet();
            continue;
        }
        pollfd wait{client_, POLLIN, 0};
        if (::poll(&wait, 1, PollMs) != 1)
            continue;
        char bytes[256];
        const ssize_t got = ::recv(client_, bytes, sizeof bytes, 0);
        // 0 means the client closed and a negative count is an error. Both drop the client, and
        // the next pass waits for a new one.
        if (got <= 0) {
            dropClient();
            continue;
        }
        received(bytes, static_cast<std::size_t>(got));
    }
    dropClient();
}

void TestConsole::dropClient() {
    const int client = client_.exchange(-1);
    if (client >= 0)
        ::close(client);
}

void TestConsole::greet() {
    sendAll(padded("Koru console ready\r\n>"));
}

// Every byte of the read is counted, even bytes left unhandled because the client is dropped part
// way.
void TestConsole::received(const char* bytes, std::size_t size) {
    {
        std::lock_guard lock(mutex_);
        bytesReceived_ += size;
    }
    // Once an answer drops the client (shutdown, or a dump closed midway), the rest of this read
    // is neither recorded nor answered.
    for (std::size_t i = 0; i < size && client_ >= 0; ++i) {
        partial_.push_back(bytes[i]);
        // Only CR ends a line. With "9\r\n" the line is "9\r", and the LF begins the next line.
        if (bytes[i] != '\r')
            continue;
        std::string line;
        line.swap(partial_);
        {
            std::lock_guard lock(mutex_);
            lines_.push_back({line, meaningOf(line)});
        }
        answer(line);
    }
}

std::string TestConsole::meaningOf(const std::string& line) const {
    if (uploadLinesLeft_ > 0) {
        const int index = UploadLineCount - uploadLinesLeft_;
        // The lines come in the joint registry's key order.
        return "pose line " + std::to_string(index + 1) + ": " +
               std::string(KoruJoints[static_cast<std::size_t>(index)].usbName) + " at " +
               uploadedAngle(line);
    }
    // Checked ahead of the command table, so "99" is recorded as Set Pose and never as an unknown
    // command.
    if (line == "99\r")
        return "Set Pose";
    if (line == "\r")
        return "joint dump";
    // Every line reaching here ends in CR, so dropping the last byte leaves just the command.
    const char* meaning = commandMeaning(line.substr(0, line.size() - 1));
    return meaning ? meaning : "unknown command";
}

void TestConsole::answer(const std::string& line) {
    // No upload line is checked or answered on its own; any CR-ended line counts, even a lone CR.
    // Only the last one gets a reply.
    if (uploadLinesLeft_ > 0) {
        if (--uploadLinesLeft_ == 0)
            sendAll(padded("Pose set\r\n>"));
        return;
    }
    if (line == "99\r") {
        uploadLinesLeft_ = UploadLineCount;
        return;
    }
    // An empty text is the Silent fault. The close for CloseMidDump happens only if the partial
    // dump was fully sent.
    if (line == "\r") {
        bool closeAfter = false;
        const std::string text = dump(closeAfter);
        if (text.empty())
            return;
        if (sendAll(padded(text)) && closeAfter)
            dropClient();
        return;
    }
    const std::string command = line.substr(0, line.size() - 1);
    // With robot replies off, "88" and the gain commands fall through to "Command N done".
    if (options_.robotReplies) {
        if (command == "88") {
            // The robot goes down: its console goes with it.
            if (sendAll("shutting down\r\n"))
                dropClient();
            return;
        }
        if (const char* meaning = commandMeaning(command)) {
            sendAll(padded(std::string(meaning) + "\r\n>"));
            return;
        }
    }
    // Any command reaching here is non-empty, since a lone CR was taken as the dump above.
    const bool digits =
        !command.empty() && command.find_first_not_of("0123456789") == std::string::npos;
    sendAll(padded(digits ? "Command " + command + " done\r\n>" : "Unknown command\r\n>"));
}

// The filler is whole 100-byte lines: 98 'x' and CRLF. A padding of 250 gives three lines (300
// bytes), 100 gives one and 0 gives none.
std::string TestConsole::padded(std::string reply) const {
    std::size_t padding = 0;
    {
        std::lock_guard lock(mutex_);
        padding = padding_;
    }
    std::string filler;
    const std::string fillerLine = std::string(98, 'x') + "\r\n";
    while (filler.size() < padding)
        filler += fillerLine;
    return filler + reply;
}

// The fault is read once under the lock, so a change made during the dump cannot mix two kinds in
// one reply.
std::string TestConsole::dump(bool& closeAfter) const {
    DumpFault fault = DumpFault::None;
    {
        std::lock_guard lock(mutex_);
        fault = fault_;
    }
    if (fault == DumpFault::Silent)
        return std::string();
    std::string text = "Koru joint dump\r\nangles in degrees\r\n";
    if (fault == DumpFault::LongHeaderLine)
        text += std::string(255, 'h') + "\r\n";
    text += "20 joints, 18 shown\r\n";
    for (int position = 0; position < DumpJointCount; ++position) {
        // At position 5 the text holds the header and pairs 0 to 4, with no closing ">".
        if (fault == DumpFault::CloseMidDump && position == 5) {
            closeAfter = true;
            return text;
        }
        // 66 'n', then " ," and CRLF, make a 70-byte line. The long header line above is 255 'h'
        // and CRLF, 257 bytes.
        if (fault == DumpFault::LongNameLine && position == 0)
            text += std::string(66, 'n') + " ,\r\n";
        else
            text += std::string(DumpNames[static_cast<std::size_t>(position)]) + " ,\r\n";
        // The angles come from the pose in the options, which is `testPose` unless the test gives
        // another.
        text += formatReal(options_.pose[static_cast<std::size_t>(position)]) + "\r\n";
    }
    return text + ">";
}

bool TestConsole::sendAll(const std::string& bytes) {
    bool byteByByte = false;
    {
        std::lock_guard lock(mutex_);
        byteByByte = byteByByte_;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Gives up once stopping or once the client is gone, and returns false so the callers do
        // not drop or close after a partial reply.
        if (stop_ || client_ < 0)
            return false;
        pollfd wait{client_, POLLOUT, 0};
        // Waiting is sliced so the stop check above runs again; nothing is sent until the socket
        // can take bytes.
        if (::poll(&wait, 1, PollMs) != 1)
            continue;
        const std::size_t size = byteByByte ? 1 : bytes.size() - at;
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error rather than a SIGPIPE to the test
        // process. MSG_DONTWAIT makes a full buffer return EAGAIN rather than block past a stop.
        const ssize_t sent = ::send(client_, bytes.data() + at, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // A send of 0 bytes, or any error other than EAGAIN or EINTR, ends the client.
        if (sent <= 0) {
            dropClient();
            return false;
        }
        at += static_cast<std::size_t>(sent);
        if (byteByByte)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}
