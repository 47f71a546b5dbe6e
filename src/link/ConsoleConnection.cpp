/*
 * Owns one TCP socket to the robot's console and a nonblocking pipe whose only use is to wake the
 * reader thread. connect uses a time-limited nonblocking connect, then puts the socket back in
 * blocking mode. StartReader runs ConsoleReaderThread, which copies bytes into buffer_ until the
 * awaited number of '>' prompts has arrived, a wake byte comes, or the connection ends.
 * ReadConsoleByte reads on the caller's thread with a deadline. stopReader wakes the reader, joins
 * it, and drains the pipe so that the next reader starts clean.
 */
#include "link/ConsoleConnection.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace {

bool setBlocking(int fd, bool blocking) {
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    return fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

// An interrupted poll is retried with the full timeout again.
int pollFor(pollfd* fds, nfds_t count, int timeoutMs) {
    for (;;) {
        const int ready = poll(fds, count, timeoutMs);
        if (ready >= 0 || errno != EINTR)
            return ready;
    }
}

// Rounds up: 0.4 ms left gives 1. A deadline already passed gives 0, so poll returns at once.
int millisecondsUntil(ConsoleConnection::Clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - ConsoleConnection::Clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// The address the user typed must name one host: 0.0.0.0 would reach this machine.
bool robotAddress(const std::string& text, std::uint16_t port, sockaddr_in& address) {
    address = sockaddr_in{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (inet_pton(AF_INET, text.c_str(), &address.sin_addr) != 1)
        return false;
    return address.sin_addr.s_addr != htonl(INADDR_ANY);
}

} // namespace

ConsoleConnection::ConsoleConnection(LineEnded lineEnded) : lineEnded_(std::move(lineEnded)) {}

ConsoleConnection::~ConsoleConnection() {
    disconnect();
    closeSockets();
}

ConsoleConnect ConsoleConnection::connect(const std::string& address, std::uint16_t port,
                                          std::chrono::milliseconds limit) {
    disconnect();
    closeSockets();
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int wake[2];
    // If either the socket or the pipe cannot be made, closeSockets closes whichever of them was
    // opened.
    if (socket_ < 0 || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        closeSockets();
        return ConsoleConnect::CantCreateSocket;
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];

    sockaddr_in target{};
    bool ok = robotAddress(address, port, target) && setBlocking(socket_, false);
    // An immediate success skips the wait. EINPROGRESS waits up to limit for the socket to become
    // writable, and SO_ERROR then gives the connect's own result; a refused connect, for example,
    // ends as ConnectionFailed.
    if (ok && ::connect(socket_, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        ok = errno == EINPROGRESS;
        if (ok) {
            pollfd wait{socket_, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            ok = pollFor(&wait, 1, static_cast<int>(limit.count())) == 1 &&
                 getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
        }
    }
    // Back in blocking mode, send waits until the bytes are accepted.
    if (!ok || !setBlocking(socket_, true)) {
        closeSockets();
        return ConsoleConnect::ConnectionFailed;
    }
    // Set Pose paces its lines for the robot; each must leave when it is sent.
    const int noDelay = 1;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    promptsDue_ = 0;
    connected_ = true;
    return ConsoleConnect::Connected;
}

ConsoleDisconnect ConsoleConnection::disconnect() {
    ConsoleDisconnect result;
    if (socket_ < 0)
        return result;
    // The flags are cleared first so the reader's loop stops. The shutdown makes its recv return
    // 0, and the wake byte ends its poll.
    connected_ = false;
    reading_ = false;
    // A peer that already dropped the connection leaves nothing to shut down.
    if (::shutdown(socket_, SHUT_RDWR) != 0 && errno != ENOTCONN)
        result.shutdownFailed = true;
    wakeReader();
    if (reader_.joinable()) {
        try {
            reader_.join();
        } catch (const std::system_error&) {
            result.threadFailed = true;
        }
    }
    // The socket is closed only after the join, so the reader never touches a closed descriptor.
    if (::close(socket_) != 0)
        result.closeFailed = true;
    socket_ = -1;
    closeSockets();
    promptsDue_ = 0;
    return result;
}

void ConsoleConnection::closeSockets() {
    for (int* fd : {&socket_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

// Partial sends are looped over and interrupted ones retried. MSG_NOSIGNAL turns a closed peer
// into an error return instead of a signal. The sent_ callback sees the whole string only once all
// of it has gone.
bool ConsoleConnection::send(std::string_view bytes) {
    if (socket_ < 0 || !connected_)
        return false;
    const std::string_view whole = bytes;
    while (!bytes.empty()) {
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    if (sent_)
        sent_(whole);
    return true;
}

bool ConsoleConnection::StartReader() {
    stopReader();
    if (!connected_)
        return false;
    // stopReader does not reset the count, so each start adds one awaited prompt: two starts
    // before any '>' leave the reader waiting for two prompts.
    ++promptsDue_;
    reading_ = true;
    try {
        reader_ = std::thread(&ConsoleConnection::ConsoleReaderThread, this);
    } catch (const std::system_error&) {
        reading_ = false;
        return false;
    }
    return true;
}

void ConsoleConnection::stopReader() {
    reading_ = false;
    if (!reader_.joinable())
        return;
    wakeReader();
    reader_.join();
    // A wake byte left in the pipe would end the next reader at once, so it is read away.
    drainWake();
}

void ConsoleConnection::takeReplies() {
    stopReader();
    // Drops the reader and forgets every prompt it was still awaiting.
    promptsDue_ = 0;
}

void ConsoleConnection::wakeReader() {
    if (wakeWrite_ < 0)
        return;
    const char byte = 1;
    // A full pipe already holds a wake.
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &byte, 1);
}

void ConsoleConnection::drainWake() {
    char bytes[64];
    while (wakeRead_ >= 0 && ::read(wakeRead_, bytes, sizeof bytes) > 0) {
    }
}

void ConsoleConnection::ConsoleReaderThread() {
    while (connected_ && reading_) {
        char byte = 0;
        // One byte a receive; the wait comes only when nothing is there to take.
        const ssize_t got = ::recv(socket_, &byte, 1, MSG_DONTWAIT);
        // Nothing there: wait without limit on both the socket and the pipe; any activity on the
        // pipe ends the thread.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            pollfd wait[2] = {{socket_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
            if (pollFor(wait, 2, -1) < 0 || wait[1].revents != 0)
                break;
            continue;
        }
        // A result of 0 means the peer closed the connection; that, or any other error, ends the
        // thread.
        if (got != 1)
            break;
        took(byte);
        // When the last awaited prompt arrives, the count is held at 0, lineEnded_ runs once more
        // so the prompt is shown, and the thread ends.
        if (byte == '>' && --promptsDue_ <= 0) {
            promptsDue_ = 0;
            if (lineEnded_)
                lineEnded_();
            break;
        }
    }
    reading_ = false;
}

ConsoleConnection::Read ConsoleConnection::ReadConsoleByte(char& byte, Clock::time_point deadline) {
    if (socket_ < 0 || !connected_)
        return Read::Failed;
    for (;;) {
        // recv is tried before any wait, so a byte already waiting is returned even after the
        // deadline has passed.
        const ssize_t got = ::recv(socket_, &byte, 1, MSG_DONTWAIT);
        if (got == 1) {
            took(byte);
            return Read::Byte;
        }
        if (got == 0)
            return Read::Closed;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return Read::Failed;
        pollfd wait{socket_, POLLIN, 0};
        // Waits only for the time left; no readiness within it gives TimedOut, and readiness loops
        // back to recv.
        const int ready = pollFor(&wait, 1, millisecondsUntil(deadline));
        if (ready < 0)
            return Read::Failed;
        if (ready == 0)
            return Read::TimedOut;
    }
}

void ConsoleConnection::took(char byte) {
    buffer_.append(byte);
    // Every byte is buffered. CR alone triggers the callback, on whichever thread read the byte.
    if (byte == '\r' && lineEnded_)
        lineEnded_();
}
