#include "support/TestConsole.h"

#include "platform/TextFormat.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr auto Lifetime = std::chrono::seconds(60);
constexpr int PollMs = 20;

} // namespace

const std::array<const char*, TestConsole::DumpJointCount> TestConsole::DumpNames = {
    "/r1/c1-Joint2:11",          "/r1/c1/c2-Joint2:12", "/r1/c1/c2/c3-Joint2:13",
    "/r1/c1/c2/c3/c4-Joint2:14", "/r6/c1-Joint2:61",    "/r6/c2-Joint2:62",
    "/r2/c1-Joint2:21",          "/r2/c1/c2-Joint2:22", "/r2/c1/c2/c3-Joint2:23",
    "/r3/c1-Joint2:31",          "/r3/c1/c2-Joint2:32", "/r3/c1/c2/c3-Joint2:33",
    "/r4/c1-Joint2:41",          "/r4/c1/c2-Joint2:42", "/r4/c1/c2/c3-Joint2:43",
    "/r5/c1-Joint2:51",          "/r5/c1/c2-Joint2:52", "/r5/c1/c2/c3-Joint2:53"};

float TestConsole::dumpDegrees(int position) {
    const float degrees = static_cast<float>(position + 1) * 1.5f;
    return position % 2 ? -degrees : degrees;
}

TestConsole::TestConsole() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (listener_ < 0 ||
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 5) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("test console cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread(&TestConsole::run, this);
}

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

std::vector<TestConsole::Line> TestConsole::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t TestConsole::bytesReceived() const {
    std::lock_guard lock(mutex_);
    return bytesReceived_;
}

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
    const auto end = Clock::now() + Lifetime;
    while (!stop_ && Clock::now() < end) {
        if (client_ < 0) {
            pollfd wait{listener_, POLLIN, 0};
            if (::poll(&wait, 1, PollMs) != 1)
                continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            const int noDelay = 1;
            ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
            client_ = client;
            ++connections_;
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

void TestConsole::received(const char* bytes, std::size_t size) {
    {
        std::lock_guard lock(mutex_);
        bytesReceived_ += size;
    }
    for (std::size_t i = 0; i < size && client_ >= 0; ++i) {
        partial_.push_back(bytes[i]);
        if (bytes[i] != '\r')
            continue;
        std::string line;
        line.swap(partial_);
        {
            std::lock_guard lock(mutex_);
            lines_.push_back({line});
        }
        answer(line);
    }
}

void TestConsole::answer(const std::string& line) {
    if (uploadLinesLeft_ > 0) {
        if (--uploadLinesLeft_ == 0)
            sendAll(padded("Pose set\r\n>"));
        return;
    }
    if (line == "99\r") {
        uploadLinesLeft_ = UploadLineCount;
        return;
    }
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
    const bool digits =
        !command.empty() && command.find_first_not_of("0123456789") == std::string::npos;
    sendAll(padded(digits ? "Command " + command + " done\r\n>" : "Unknown command\r\n>"));
}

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
        if (fault == DumpFault::CloseMidDump && position == 5) {
            closeAfter = true;
            return text;
        }
        if (fault == DumpFault::LongNameLine && position == 0)
            text += std::string(66, 'n') + " ,\r\n";
        else
            text += std::string(DumpNames[static_cast<std::size_t>(position)]) + " ,\r\n";
        text += formatReal(dumpDegrees(position)) + "\r\n";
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
        if (stop_ || client_ < 0)
            return false;
        pollfd wait{client_, POLLOUT, 0};
        if (::poll(&wait, 1, PollMs) != 1)
            continue;
        const std::size_t size = byteByByte ? 1 : bytes.size() - at;
        const ssize_t sent = ::send(client_, bytes.data() + at, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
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
