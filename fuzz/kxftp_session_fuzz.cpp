// Any bytes from the robot, with the user's Disconnect and Send Files, the time limit running
// out and the robot closing at any point between them: the replies due never drop below zero,
// a limit runs whenever a reply is awaited, nothing goes out after QUIT and the session still
// ends, its end told once and nothing told after it.
//
// Input: a byte for the read size, a byte of switches (1: the callbacks stop the reading, 2: log
// on when greeted, 4: upload after the logon and after each upload), then the robot's bytes.
// Bytes from 0xFC up are the events between them: 0xFC Disconnect, 0xFD Send Files, 0xFE the
// time limit runs out (when it runs), 0xFF the robot closes.
#include "support/RecordingKxftpClient.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

enum Event : std::uint8_t {
    Disconnect = 0xFC,
    SendFiles = 0xFD,
    LimitRunsOut = 0xFE,
    RobotCloses = 0xFF
};

void check(bool holds) {
    if (!holds)
        __builtin_trap();
}

// The robot session's part, as the switches say.
class Session : public RecordingKxftpClient {
public:
    explicit Session(std::uint8_t switches)
        : logOnWhenGreeted_((switches & 2) != 0), uploadWhenDone_((switches & 4) != 0) {
        callbackResult = (switches & 1) == 0;
    }

    bool OnOpenConnection(int error) override {
        const bool goOn = RecordingKxftpClient::OnOpenConnection(error);
        if (error == 0 && logOnWhenGreeted_)
            LogOn("ZEDRUVWAGHomble", "ZEDRUVWAGHomble");
        return goOn;
    }
    bool OnLogOn(int error) override {
        const bool goOn = RecordingKxftpClient::OnLogOn(error);
        if (error == 0 && uploadWhenDone_)
            upload("SO_NETMOTION/NETMTN.VDA");
        return goOn;
    }
    bool OnSendFile(int error, std::uint32_t bytes, std::uint32_t milliseconds) override {
        const bool goOn = RecordingKxftpClient::OnSendFile(error, bytes, milliseconds);
        if (error == 0 && uploadWhenDone_)
            upload("SO_NETLED/NETLED.VDA");
        return goOn;
    }

private:
    bool logOnWhenGreeted_;
    bool uploadWhenDone_;
};

std::size_t ends(const Session& session) {
    return static_cast<std::size_t>(
        std::count_if(session.calls.begin(), session.calls.end(), [](const ClientCall& call) {
            return call.name == "OnLogOff" || call.name == "OnClose";
        }));
}

// What must hold after every step.
struct Watch {
    const Session& session;
    std::size_t sentAtQuit = 0;
    bool quit = false;
    std::size_t callsAtEnd = 0;
    bool ended = false;

    void quitSent() {
        if (!quit && session.quitting()) {
            quit = true;
            sentAtQuit = session.sent.size();
        }
    }
    void step() {
        check(session.repliesDue() >= 0);
        check(session.state() >= KxftpClient::Closed && session.state() <= KxftpClient::Storing);
        if (session.state() != KxftpClient::Closed && session.waiting())
            check(session.limitRunning);
        if (session.state() == KxftpClient::Closed)
            check(!session.limitRunning);
        if (quit)
            check(session.sent.size() == sentAtQuit);
        check(ends(session) <= 1);
        if (ended)
            check(session.calls.size() == callsAtEnd);
        if (!ended && ends(session) == 1) {
            ended = true;
            callsAtEnd = session.calls.size();
            check(session.state() == KxftpClient::Closed);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t readSize = 1 + data[0] % 64;
    Session session(data[1]);
    Watch watch{session};
    watch.step();
    std::string robot;
    const auto deliver = [&] {
        for (std::size_t at = 0; at < robot.size(); at += readSize) {
            session.feed(robot.substr(at, readSize));
            watch.step();
        }
        robot.clear();
    };
    for (std::size_t at = 2; at < size; ++at) {
        const std::uint8_t byte = data[at];
        if (byte < Disconnect) {
            robot += static_cast<char>(byte);
            continue;
        }
        deliver();
        // An ended session is let go: nothing asks anything of it any more.
        if (session.state() == KxftpClient::Closed)
            continue;
        switch (byte) {
        case Disconnect:
            session.LogOff();
            break;
        case SendFiles:
            session.upload("SO_NETAUDIO/NETAUDIO.VDA");
            break;
        case LimitRunsOut:
            if (session.limitRunning)
                session.timeLimitReached();
            break;
        default:
            session.robotClosed();
            break;
        }
        watch.quitSent();
        watch.step();
    }
    deliver();
    // What a stopping callback left unread comes with the next notification.
    session.callbackResult = true;
    session.feed("");
    watch.step();
    // The user disconnects at the last; the session ends at the latest when the limit runs out.
    if (session.state() != KxftpClient::Closed) {
        session.LogOff();
        watch.quitSent();
        watch.step();
    }
    if (session.state() != KxftpClient::Closed) {
        check(session.quitting() && session.limitRunning);
        session.timeLimitReached();
        watch.step();
    }
    check(session.state() == KxftpClient::Closed);
    check(ends(session) == 1);
    return 0;
}
