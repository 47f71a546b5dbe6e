#pragma once
// The PC's side of the file-transfer control connection as a codec: replies from the robot go
// in, the state's callbacks come out, and each command line goes out whole through
// SendCommand(). The socket that carries it (CKxftpSocket) moves the bytes and the file.

#include "link/KxftpReplyTable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kxftp {

// The longest texts a command line may carry: the robot's buffers hold no more.
inline constexpr std::size_t MaxLogonLength = 31;
inline constexpr std::size_t MaxRemoteNameLength = 127;
// A reply line beyond this is cut; the rest of the line up to its LF is dropped.
inline constexpr std::size_t MaxReplyLine = 254;
inline constexpr std::size_t BlockSize = 65536;

// Results besides 0, the socket's errors (positive) and the refusal codes (426 ... 530).
inline constexpr int CannotOpen = -1;
inline constexpr int ShortRead = -2;
inline constexpr int NoMemory = -3;
inline constexpr int Unexpected = -4;  // a reply the state does not expect
inline constexpr int Stop = -5;        // a callback asked to stop: nothing is reported
inline constexpr int BadArgument = -6; // a text that would break the command line
inline constexpr int TimedOut = -7;    // no reply, and no data moved, within the time limit
inline constexpr int Quitting = -8;    // "QUIT" went out: nothing more is sent

// How long a step may wait for the robot without any progress before it fails.
inline constexpr int DefaultTimeLimitMs = 60000;

// Fits a command line: no CR, LF or NUL, at most `limit` characters.
bool fitsCommandLine(std::string_view text, std::size_t limit);

// "a,b,c,d,hi,lo" for an IPv4 value a * 2^24 + b * 2^16 + c * 2^8 + d and a port.
std::string portArgument(std::uint32_t ipv4, std::uint16_t port);

std::string commandLine(std::string_view verb, std::string_view argument);

// A command line as it may be logged: the password never shows.
std::string loggableCommandLine(std::string_view line);

// Cuts the robot's stream into replies at LF. A reply's code is its first three characters as
// a decimal number (0 when they are not digits); CRs end the line's text. The lines of a
// multi-line reply ("220-" up to "220 ") make one reply.
class ReplyReader {
public:
    // Takes bytes up to the end of one reply; `taken` says how many. True when a reply is whole;
    // its code and line stay until the next feed.
    bool feed(const char* data, std::size_t size, std::size_t& taken);
    int code() const { return code_; }
    // The text of the last line, CRs and the LF off, cut at MaxReplyLine.
    const std::string& line() const { return line_; }
    void reset();

private:
    bool endLine();

    std::string line_;
    bool cut_ = false;
    bool done_ = false; // the last feed ended a reply: the next starts afresh
    int code_ = 0;
    int continuing_ = 0; // the code of an open multi-line reply
};

int replyCode(std::string_view line);

} // namespace kxftp

class KxftpClient {
public:
    enum State { Closed = 0, Greeting = 1, LoggedOn = 2, TypeSent = 3, PortSent = 4, Storing = 5 };

    KxftpClient();
    virtual ~KxftpClient();
    KxftpClient(const KxftpClient&) = delete;
    KxftpClient& operator=(const KxftpClient&) = delete;

    // True to go on reading replies, false to stop. A callback may end the object that serves
    // it (on a socket, through deleteLater) and then returns false.
    virtual bool OnOpenConnection(int error);
    virtual bool OnLogOn(int error);
    virtual bool OnSendFile(int error, std::uint32_t bytes, std::uint32_t milliseconds);
    // The session ended after "QUIT": 0 for the robot's 221 or its close, else what ended it
    // (a refusal, a socket error, the time limit). Nothing of the session reports after it.
    virtual bool OnLogOff(int error);
    // The robot closed the control connection before "QUIT" (after it, OnLogOff tells). The
    // session has ended: nothing of it reports again.
    virtual void OnClose(int error);

    // Keeps both, sends "USER". BadArgument, with nothing sent, for a text that does not fit.
    int LogOn(const std::string& user, const std::string& password);
    // Sends "QUIT". From then on the session sends nothing more (Quitting for whatever asks) and
    // reports only its end, once, through OnLogOff: QUIT's own answer (221 or a refusal), the
    // robot's close, a failure or the time limit. An upload under way still finishes unreported.
    int LogOff();

    // The error goes to the state's callback; its result.
    bool NotifyError(int error);

    // What the carrying socket hands over. False once reading stopped for this notification;
    // what was not read yet is kept for the next.
    bool receiveBytes(const char* data, std::size_t size);
    // The carrier's notice that the robot closed the control connection.
    void robotClosed();
    // The carrier's time limit ran out: the step is over, its data and file go, and its
    // callback hears TimedOut.
    void timeLimitReached();

    int state() const { return state_; }
    // The final replies still due: one for the greeting and one for each command sent, until
    // the reply table says a reply answers it. Stray bytes, lines without a code and codes the
    // table passes over answer nothing.
    int repliesDue() const { return state_ == Closed ? 0 : repliesDue_; }
    bool waiting() const { return repliesDue() > 0; }
    bool quitting() const { return quitting_ && state_ != Closed; }

protected:
    // One whole line: 0 or the socket's error.
    virtual int SendCommand(const std::string& line) = 0;
    // 150 in state 5: the robot is ready for the data.
    virtual int beginTransfer() = 0;
    // 221: shut the control connection down; 0 or the error of doing so.
    virtual int endControl() = 0;
    virtual void CloseDataSockets() = 0;
    // The upload under way goes no further: its data connections and, on a socket, its file.
    virtual void dropTransfer() { CloseDataSockets(); }
    // The carrier's time limit: started afresh, or stopped. The client says which, after each
    // command sent, each reply that answers one, and each move of the data.
    virtual void startTimeLimit() {}
    virtual void stopTimeLimit() {}
    // The data connection came or bytes of the file went out: the limit runs again.
    void dataMoved() { moveTimeLimit(); }
    // Ends the session: the control connection, the data and the file go, nothing is due.
    // 0 or the error of shutting the connection down.
    int closeSession();

    // Starts an upload after the socket opened the file and the data listener: "TYPE I" the
    // first time in a session, "PORT" after. Quitting, with nothing sent, once "QUIT" went out.
    int startUpload(const std::string& remoteName, const std::string& portArgument);
    void setState(int state) { state_ = state; }
    void accepted();
    void setTransferred(std::uint32_t bytes, std::uint32_t milliseconds);

private:
    kxftp::Stage stage() const;
    bool handle(int code);
    // What the reply table says a reply does: 0, Stop, or the error to report.
    int DispatchReply(kxftp::ReplyAction action, int code);
    int send(const std::string& line);
    // While a reply is due the limit runs, from now; otherwise it is stopped.
    void moveTimeLimit();

    std::shared_ptr<char> alive_;
    int state_ = Closed;
    std::string user_;
    std::string password_;
    std::string remoteName_;
    std::string portArgument_;
    bool typeSent_ = false;
    int repliesDue_ = 0;
    bool quitting_ = false; // "QUIT" went out: the session's end is all it still reports
    std::uint32_t bytes_ = 0;
    std::uint32_t milliseconds_ = 0;
    kxftp::ReplyReader reader_;
    std::string unread_;
};
