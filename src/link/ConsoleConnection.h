#pragma once
// The robot's text console: one TCP connection, commands sent with plain blocking sends, and
// at most one reader thread that copies the replies into the console buffer until the prompt
// ">" that ends the last reply due. A command sent while the reader still waits for an
// earlier prompt adds its own: the new reader reads on until both have come. The socket has
// one reader at any moment: whoever reads it on the controlling thread (a capture) first
// stops the reader thread and waits for it to end.
//
// Every operation is called from one controlling thread (the GUI thread); only the reader
// thread runs beside it, and the line-end callback is the one thing it calls outside.

#include "link/ConsoleBuffer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

enum class ConsoleConnect { Connected, CantCreateSocket, ConnectionFailed };

struct ConsoleDisconnect {
    bool shutdownFailed = false;
    bool closeFailed = false;
    bool threadFailed = false;
};

class ConsoleConnection {
public:
    using Clock = std::chrono::steady_clock;
    // Called after each CR read and when a reader thread meets the prompt that ends its
    // reading (so the prompt is shown too), on the thread that read it; it must not block.
    using LineEnded = std::function<void()>;

    explicit ConsoleConnection(LineEnded lineEnded = {});
    ~ConsoleConnection();
    ConsoleConnection(const ConsoleConnection&) = delete;
    ConsoleConnection& operator=(const ConsoleConnection&) = delete;

    // An IPv4 address in dotted form; no name is looked up. The connection attempt gives up
    // after `limit`, so a silent robot cannot hold the window.
    ConsoleConnect connect(const std::string& address, std::uint16_t port,
                           std::chrono::milliseconds limit);
    // Shuts the socket down both ways (which wakes a blocked read), waits for the reader to
    // end, then closes the socket.
    ConsoleDisconnect disconnect();
    bool connected() const { return connected_; }

    // One send of exactly these bytes; false when the socket took them not.
    bool send(std::string_view bytes);
    // Hears each send that went out whole, at once on the sending thread: the pacing of the
    // sends is seen where it is made, however late the robot reads.
    using Sent = std::function<void(std::string_view bytes)>;
    void setSendRecorder(Sent recorder) { sent_ = std::move(recorder); }

    // Starts a reader thread for the reply to the command just sent; an earlier reader is
    // stopped first and its unread prompts stay due. False when no thread could be made.
    bool StartReader();
    // Stops the reader thread, if one runs, and waits for it to end; what it has not read
    // stays in the socket.
    void stopReader();
    // Stops the reader for a caller that reads every reply due itself, up to its own.
    void takeReplies();
    bool reading() const { return reading_; }
    bool readerRunning() const { return reader_.joinable(); }

    enum class Read { Byte, Closed, Failed, TimedOut };
    // One byte on the controlling thread, into the buffer as the reader would, waiting no
    // later than `deadline`. Only while no reader thread runs.
    Read ReadConsoleByte(char& byte, Clock::time_point deadline);

    ConsoleBuffer& buffer() { return buffer_; }

private:
    void ConsoleReaderThread();
    void took(char byte);
    void wakeReader();
    void drainWake();
    void closeSockets();

    LineEnded lineEnded_;
    Sent sent_;
    ConsoleBuffer buffer_;
    int socket_ = -1;
    // A byte written here wakes the reader's wait without touching the console socket.
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> connected_{false};
    std::atomic<bool> reading_{false};
    // Prompts still to come for the replies read by reader threads.
    std::atomic<int> promptsDue_{0};
    std::thread reader_;
};
