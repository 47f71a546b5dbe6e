#pragma once
// A stand-in for the robot's text console, by default on 127.0.0.1, a free port. On connect it
// greets and prompts with ">"; a lone CR gets the joint dump (header lines, the last beginning
// with "20", 18 name and angle pairs, ">"); a command of digits gets a short reply; after
// "99\r" it takes twenty 7-byte lines and then replies. It serves one connection at a time,
// records every CR-ended line with what it meant to the robot, and stops by itself after a
// minute (or the lifetime it is given). It listens on 127.0.0.0/8 only.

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
        std::string text;    // with its CR
        std::string meaning; // what the robot took it for: "joint dump", "Set Pose", ...
    };

    static constexpr int UploadLineCount = 20;
    static constexpr int DumpJointCount = 18;
    using Pose = std::array<float, DumpJointCount>;
    // The dump's joints in the console's own order: the head, the tail, then the legs.
    static const std::array<const char*, DumpJointCount> DumpNames;
    // The angle the dump gives for position p: (p + 1) * 1.5, negative at odd positions.
    static float dumpDegrees(int position);
    // The stand-in robot's pose in the dump's order, whole degrees inside every joint's limits:
    // head tilt -20, pan 30, tilt 15, mouth -25; tail tilt 40, pan -30; each front leg 10, 20,
    // 30; each rear leg -40, 25, 90.
    static const Pose StandInPose;
    static Pose testPose(); // dumpDegrees at each position

    struct Options {
        std::string address = "127.0.0.1";
        std::uint16_t port = 0; // 0: a free one
        std::chrono::milliseconds lifetime = std::chrono::seconds(60);
        Pose pose = testPose();
        // The robot's own replies: each gain command says what it switched, and Shutdown says
        // goodbye and closes the connection. Else "Command N done".
        bool robotReplies = false;
    };

    // Throws std::runtime_error naming the address, the port and the reason when it cannot
    // listen there.
    TestConsole();
    explicit TestConsole(Options options);
    ~TestConsole();
    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;

    std::uint16_t port() const { return port_; }
    const std::string& address() const { return options_.address; }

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
    std::string meaningOf(const std::string& line) const;
    void answer(const std::string& line);
    std::string padded(std::string reply) const;
    std::string dump(bool& closeAfter) const;
    bool sendAll(const std::string& bytes);
    void dropClient();

    Options options_;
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
