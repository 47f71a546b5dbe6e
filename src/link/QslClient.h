#pragma once
// The PC's side of the login service as a codec: bytes from the robot go in, the step's
// callbacks come out, and each answer goes out as one message through sendBytes(). The socket
// that carries it (CQslSocket) only moves bytes.

#include "link/QslFrameAssembler.h"
#include "link/QslMessages.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Login result codes (from the "ATRS" count) and the failures reported through a step's
// callback besides the socket's own errors, which are positive.
namespace qslcode {
inline constexpr int LoggedIn = 0;
inline constexpr int Closed = -1;        // the robot closed the connection
inline constexpr int ProtocolError = -2; // unknown tag, or a length that does not fit
inline constexpr int LoginFailed = -3;
inline constexpr int NotInSubnet = -4;
inline constexpr int BadOwner = -5;
inline constexpr int UnknownMethod = -6;
} // namespace qslcode

int loginResultCode(std::uint32_t atrsCount);

class QslClient {
public:
    enum Step { Idle = 0, Authenticating = 1, LookingUp = 2, Opening = 3, Closing = 4 };
    enum RequestMode { Open = 0, Close = 1 };

    QslClient();
    virtual ~QslClient();
    QslClient(const QslClient&) = delete;
    QslClient& operator=(const QslClient&) = delete;

    // Each returns true to go on, false to stop. A callback may end the object that serves it
    // (on a socket, through deleteLater) and then returns false; nothing of the object is
    // touched after that.
    virtual bool OnOpenConnection(int error);
    virtual bool OnRequestOwnerID(int error);
    virtual bool OnAuthCompletion(int code);
    virtual bool OnLookupNetService(int error);
    virtual bool OnRequestNetService(int error);
    virtual bool OnKeepAlive(int error, std::uint32_t value);

    // Presets each status to 1 and sends the first batch; the array must outlive the lookup.
    int LookupServiceID(std::span<ServiceLookupRecord> records);
    // mode Open sends "OPSV", Close "CLSV"; any other mode returns -1 and sends nothing.
    int RequestNetService(int mode, std::span<ServiceRequestRecord> records);
    int KeepAlive(std::uint32_t value);

    void setOwnerPassword(std::string password) { ownerPassword_ = std::move(password); }
    int step() const { return step_; }
    // Frames are no longer handled: the next data from the robot ends the connection.
    bool stopped() const { return stopped_; }

    // What the carrying socket hands over.
    void receiveBytes(const std::uint8_t* data, std::size_t size);
    // The robot closed: -1 through the step's callback, once. Returns the callback's result.
    bool remoteClosed();
    void reportSocketError(int error);

protected:
    // One whole message; 0 or the socket's error (positive).
    virtual int sendBytes(const std::uint8_t* data, std::size_t size) = 0;
    virtual void closeTransport() = 0;
    // A new connection: receive side empty, step 0.
    void resetSession();

private:
    struct Bookkeeping {
        std::size_t next = 0; // the next record to send
        std::size_t total = 0;
        std::size_t unanswered = 0;
        bool pending = false;       // answers still awaited
        std::vector<bool> answered; // a record repeated by the robot counts once
        void start(std::size_t count);
        std::size_t toSend() const { return total - next; }
        // The record an answer is for: the first unanswered one that `same` accepts, else the
        // first it accepts (a repeat), else `total`.
        template <class Same> std::size_t match(Same same) const {
            std::size_t first = total;
            for (std::size_t r = 0; r < total; ++r) {
                if (!same(r))
                    continue;
                if (!answered[r])
                    return r;
                if (first == total)
                    first = r;
            }
            return first;
        }
        // Counts the record at `index` once, however often the robot repeats it.
        void markAnswered(std::size_t index);
    };

    bool reportThroughStep(int error);
    int handleFrame(const QslFrame& frame);
    int handleChallenge(const QslFrame& frame);
    int handleLookupAnswer(const QslFrame& frame);
    int handleRequestAnswer(const QslFrame& frame);
    int sendLookupBatch();
    int sendRequestBatch();

    std::shared_ptr<char> alive_;
    int step_ = Idle;
    bool stopped_ = false;
    bool closed_ = false;
    QslFrameAssembler assembler_;
    std::array<std::uint8_t, qsl::FrameBufferSize> sendBuffer_{};
    std::string ownerPassword_;

    std::span<ServiceLookupRecord> lookups_;
    Bookkeeping lookup_;
    std::span<ServiceRequestRecord> requests_;
    Bookkeeping request_;
    int requestMode_ = Open;
};
