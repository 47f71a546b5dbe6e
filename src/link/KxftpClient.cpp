/*
 * Runs the FTP-style control session with the robot. Free helpers build and check command lines,
 * and ReplyReader turns raw bytes into whole replies, joining multi-line ones under one code.
 * KxftpClient counts the replies still due, moves the time limit after each send and each answer,
 * and maps each reply through replyRule and DispatchReply to the next command or a callback. The
 * On… callbacks here accept everything. A callback may destroy the client, so handlers copy a
 * weak_ptr to alive_ and stop once it has expired.
 */
#include "link/KxftpClient.h"

#include <cstdio>

namespace kxftp {

bool fitsCommandLine(std::string_view text, std::size_t limit) {
    // CR, LF or NUL would end or split the command line; the view is built with length 3 so that
    // the NUL is in the set.
    return text.size() <= limit && text.find_first_of(std::string_view("\r\n\0", 3)) == text.npos;
}

std::string portArgument(std::uint32_t ipv4, std::uint16_t port) {
    char text[32];
    // PORT form, high byte first: port 1025 ends in 4,1, since 1025 = 4 × 256 + 1.
    std::snprintf(text, sizeof text, "%u,%u,%u,%u,%u,%u", ipv4 >> 24, (ipv4 >> 16) & 0xFF,
                  (ipv4 >> 8) & 0xFF, ipv4 & 0xFF, port >> 8, port & 0xFF);
    return text;
}

std::string commandLine(std::string_view verb, std::string_view argument) {
    std::string line(verb);
    if (!argument.empty()) {
        line += ' ';
        line += argument;
    }
    line += "\r\n";
    return line;
}

std::string loggableCommandLine(std::string_view line) {
    // A password line is never logged as it stands; other lines only lose their trailing CR and
    // LF.
    if (line.substr(0, 5) == "PASS ")
        return "PASS ****";
    std::string shown(line);
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r'))
        shown.pop_back();
    return shown;
}

int replyCode(std::string_view line) {
    // 0 means no code: a line shorter than three characters, or with a non-digit among the first
    // three, gives 0.
    if (line.size() < 3)
        return 0;
    int code = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return 0;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

bool ReplyReader::feed(const char* data, std::size_t size, std::size_t& taken) {
    taken = 0;
    // The finished reply's line stays readable until the next feed clears it here.
    if (done_) {
        line_.clear();
        done_ = false;
    }
    while (taken < size) {
        const char c = data[taken++];
        if (c == '\n') {
            // Returns at the end of a whole reply, leaving the rest of the bytes untaken for the
            // caller to pass in after it has handled this one.
            if (endLine())
                return true;
            continue;
        }
        // Text after the first CR is no part of the reply ("331\r\r\n" is 331).
        if (c == '\r' || c == '\0')
            cut_ = true;
        if (cut_)
            continue;
        // Past MaxReplyLine the rest of the line up to LF is dropped, but the line still ends at
        // LF as usual.
        if (line_.size() < MaxReplyLine)
            line_ += c;
        else
            cut_ = true;
    }
    return false;
}

bool ReplyReader::endLine() {
    const int code = replyCode(line_);
    const bool opens = code != 0 && line_.size() > 3 && line_[3] == '-';
    bool whole = false;
    if (continuing_ != 0) {
        // Only "ddd " (or a bare "ddd") with the opening code closes a multi-line reply.
        if (code == continuing_ && (line_.size() == 3 || line_[3] == ' ')) {
            code_ = code;
            continuing_ = 0;
            whole = true;
        }
    } else if (opens) {
        continuing_ = code;
    } else {
        code_ = code;
        whole = true;
    }
    // Only a whole reply keeps its line; lines inside a multi-line reply are dropped.
    if (!whole)
        line_.clear();
    cut_ = false;
    done_ = whole;
    return whole;
}

void ReplyReader::reset() {
    line_.clear();
    cut_ = false;
    code_ = 0;
    continuing_ = 0;
    done_ = false;
}

} // namespace kxftp

KxftpClient::KxftpClient() : alive_(std::make_shared<char>()) {}

KxftpClient::~KxftpClient() = default;

bool KxftpClient::OnOpenConnection(int) {
    return true;
}
bool KxftpClient::OnLogOn(int) {
    return true;
}
bool KxftpClient::OnSendFile(int, std::uint32_t, std::uint32_t) {
    return true;
}
bool KxftpClient::OnLogOff(int) {
    return true;
}
void KxftpClient::OnClose(int) {}

int KxftpClient::LogOn(const std::string& user, const std::string& password) {
    if (quitting())
        return kxftp::Quitting;
    if (!kxftp::fitsCommandLine(user, kxftp::MaxLogonLength) ||
        !kxftp::fitsCommandLine(password, kxftp::MaxLogonLength))
        return kxftp::BadArgument;
    user_ = user;
    password_ = password;
    state_ = LoggedOn;
    // Only USER goes out now; the password is kept for the SendPassword action.
    return send(kxftp::commandLine("USER", user_));
}

int KxftpClient::LogOff() {
    if (quitting())
        return kxftp::Quitting;
    const int result = send(kxftp::commandLine("QUIT", {}));
    if (result == 0)
        quitting_ = true;
    return result;
}

int KxftpClient::send(const std::string& line) {
    const int result = SendCommand(line);
    // Only a command that went out owes a reply.
    if (result == 0)
        ++repliesDue_;
    moveTimeLimit();
    return result;
}

void KxftpClient::moveTimeLimit() {
    if (waiting())
        startTimeLimit();
    else
        stopTimeLimit();
}

int KxftpClient::closeSession() {
    const int error = endControl();
    CloseDataSockets();
    state_ = Closed;
    repliesDue_ = 0;
    moveTimeLimit();
    return error;
}

int KxftpClient::startUpload(const std::string& remoteName, const std::string& portArgument) {
    if (quitting())
        return kxftp::Quitting;
    remoteName_ = remoteName;
    portArgument_ = portArgument;
    if (!typeSent_) {
        state_ = TypeSent;
        return send(kxftp::commandLine("TYPE", "I"));
    }
    state_ = PortSent;
    return send(kxftp::commandLine("PORT", portArgument_));
}

void KxftpClient::accepted() {
    state_ = Greeting;
    typeSent_ = false;
    quitting_ = false;
    // A new connection drops any partial reply and unread bytes left from an earlier one.
    reader_.reset();
    unread_.clear();
    // The greeting is the first reply due.
    repliesDue_ = 1;
    moveTimeLimit();
}

void KxftpClient::setTransferred(std::uint32_t bytes, std::uint32_t milliseconds) {
    bytes_ = bytes;
    milliseconds_ = milliseconds;
}

kxftp::Stage KxftpClient::stage() const {
    if (!quitting_)
        return kxftp::Stage::Working;
    // Replies come in the order of their commands: QUIT's own is the last one due.
    return repliesDue_ > 1 ? kxftp::Stage::QuitBehind : kxftp::Stage::Quitting;
}

int KxftpClient::DispatchReply(kxftp::ReplyAction action, int code) {
    using kxftp::ReplyAction;
    switch (action) {
    case ReplyAction::None:
        return 0;
    case ReplyAction::BeginData:
        return beginTransfer();
    // Marks TYPE as done, so later uploads of this session skip it.
    case ReplyAction::SendPort:
        typeSent_ = true;
        state_ = PortSent;
        return send(kxftp::commandLine("PORT", portArgument_));
    case ReplyAction::SendStore:
        state_ = Storing;
        return send(kxftp::commandLine("STOR", remoteName_));
    case ReplyAction::SendPassword:
        return send(kxftp::commandLine("PASS", password_));
    case ReplyAction::Greeted:
        // A callback answering false yields Stop, which ends handling without an error report.
        return OnOpenConnection(0) ? 0 : kxftp::Stop;
    case ReplyAction::LoggedOn:
        return OnLogOn(0) ? 0 : kxftp::Stop;
    case ReplyAction::Stored:
        state_ = LoggedOn;
        CloseDataSockets();
        return OnSendFile(0, bytes_, milliseconds_) ? 0 : kxftp::Stop;
    case ReplyAction::StoredQuietly:
        state_ = LoggedOn;
        CloseDataSockets();
        return 0;
    case ReplyAction::DropUpload:
        state_ = LoggedOn;
        dropTransfer();
        return 0;
    case ReplyAction::EndSession:
        // closeSession's error goes to OnLogOff; Stop follows because the session has ended.
        OnLogOff(closeSession());
        return kxftp::Stop;
    case ReplyAction::Refusal:
        // The refusal code itself is the error that handle reports through NotifyError.
        return code;
    case ReplyAction::Unexpected:
        return kxftp::Unexpected;
    }
    return 0;
}

bool KxftpClient::NotifyError(int error) {
    // After "QUIT" any failure ends the session, and that end is its one report.
    if (quitting()) {
        closeSession();
        OnLogOff(error);
        return false;
    }
    // The error goes to the callback of the step in progress, and that callback's answer is
    // returned.
    switch (state_) {
    case Greeting:
        return OnOpenConnection(error);
    case LoggedOn:
        return OnLogOn(error);
    case TypeSent:
    case PortSent:
    case Storing:
        return OnSendFile(error, 0, 0);
    default:
        return false;
    }
}

void KxftpClient::robotClosed() {
    if (state_ == Closed)
        return;
    // Taken before closing: a session that had sent QUIT ends with OnLogOff, any other with
    // OnClose.
    const bool quit = quitting();
    closeSession();
    if (quit)
        OnLogOff(0);
    else
        OnClose(0);
}

void KxftpClient::timeLimitReached() {
    // A limit reached with nothing due is ignored.
    if (!waiting())
        return;
    // The step is over: nothing of it may go on behind the error.
    repliesDue_ = 0;
    moveTimeLimit();
    dropTransfer();
    NotifyError(kxftp::TimedOut);
}

bool KxftpClient::handle(int code) {
    // Nothing of an ended session reports again.
    if (state_ == Closed)
        return false;
    // Taken before dispatch, which may call callbacks that destroy this client.
    const std::weak_ptr<char> alive = alive_;
    const kxftp::ReplyRule rule = kxftp::replyRule(state_, stage(), code);
    if (rule.answers && repliesDue_ > 0) {
        --repliesDue_;
        // Only an answer moves the limit on: it runs again for what is still due.
        moveTimeLimit();
    }
    const int result = DispatchReply(rule.action, code);
    if (alive.expired() || result == kxftp::Stop)
        return false;
    // Any other nonzero result is the current step's error.
    if (result != 0) {
        NotifyError(result);
        return false;
    }
    return true;
}

bool KxftpClient::receiveBytes(const char* data, std::size_t size) {
    // Bytes after a reply whose handler said stop stay here and are read first on the next call.
    unread_.append(data, size);
    std::size_t at = 0;
    bool goOn = true;
    const std::weak_ptr<char> alive = alive_;
    while (goOn && at < unread_.size()) {
        std::size_t taken = 0;
        const bool whole = reader_.feed(unread_.data() + at, unread_.size() - at, taken);
        at += taken;
        if (!whole)
            break;
        goOn = handle(reader_.code());
        // The client is gone, so nothing may touch it, not even the erase below.
        if (alive.expired())
            return false;
    }
    unread_.erase(0, at);
    return goOn;
}
