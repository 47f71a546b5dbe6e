#pragma once
// A stand-in for the robot's text console on 127.0.0.1, a free port. On connect it greets and
// prompts with ">"; a lone CR gets the joint dump (header lines, the last beginning with
// "20", 18 name and angle pairs, ">"); a command of digits gets a short reply; after "99\r"
// it takes twenty 7-byte lines and then replies. It serves one connection at a time, records
// every CR-ended line, and stops by itself after a minute.

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestConsole {
public:
    using Clock = std::chrono::steady_clock;

    enum class DumpFault {
        None,
        LongNameLine,   // the first name line is 70 bytes
        LongHeaderLine, // one header line is 257 bytes
        CloseMidDump,   // the connection closes after five pairs
        Silent,         // no reply at all
    };

    // When a line arrived says nothing of when it was sent: a busy machine reads late.
    struct Line {
        std::string text; // with its CR
    };

    static constexpr int UploadLineCount = 20;
    static constexpr int DumpJointCount = 18;
    // The dump's joints in the console's own order: the head, the tail, then the legs.
    static const std::array<const char*, DumpJointCount> DumpNames;
    // The angle the dump gives for position p: (p + 1) * 1.5, negative at odd positions.
    static float dumpDegrees(int position);

    TestConsole();
    ~TestConsole();
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;

    std::uint16_t port() const { return port_; }

    // For the replies that follow.
    void setDumpFault(DumpFault fault);
    // Every reply starts with filler lines of 100 bytes, at least this many bytes in all.
    void setReplyPadding(std::size_t bytes);
    // Each byte of a reply goes in a send of its own, a little apart.
    void setByteByByte(bool on);

    std::vector<Line> lines() const;
    std::size_t bytesReceived() const;
    int connections() const { return connections_; }
    bool clientConnected() const { return client_ >= 0; }

    // Polls `condition` until it holds or `limit` passes.
    static bool waitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(10));

private:
    void run();
    void greet();
    void received(const char* bytes, std::size_t size);
    void answer(const std::string& line);
    std::string padded(std::string reply) const;
    std::string dump(bool& closeAfter) const;
    bool sendAll(const std::string& bytes);
    void dropClient();

    int listener_ = -1;
    std::atomic<int> client_{-1};
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};

    mutable std::mutex mutex_;
    DumpFault fault_ = DumpFault::None;
    std::size_t padding_ = 0;
    bool byteByByte_ = false;
    std::vector<Line> lines_;
    std::size_t bytesReceived_ = 0;

    // Touched by the console's thread only.
    std::string partial_;
    int uploadLinesLeft_ = 0;

    std::thread thread_;
};
