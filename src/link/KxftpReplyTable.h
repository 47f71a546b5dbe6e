#pragma once
// Which reply answers which command, and what each reply does: one table of the session's state
// and the reply's code. The client counts the replies due and runs the time limit by it, and
// acts by it; nothing else decides either.

namespace kxftp {

// How far the session is with "QUIT": not sent; sent with an earlier command's reply still due
// ahead of QUIT's own; sent with only QUIT's own reply due.
enum class Stage { Working, QuitBehind, Quitting };

enum class ReplyAction {
    None,
    BeginData,     // the robot is ready for the file
    SendPort,      // "TYPE" is done: "PORT" goes out
    SendStore,     // "PORT" is done: "STOR" goes out
    SendPassword,  // "USER" is known: "PASS" goes out
    Greeted,       // OnOpenConnection(0)
    LoggedOn,      // OnLogOn(0)
    Stored,        // the file arrived: OnSendFile(0, ...)
    StoredQuietly, // the file arrived after "QUIT": nothing is told
    DropUpload,    // "TYPE" or "PORT" done after "QUIT": the upload goes no further
    EndSession,    // the robot ends the session: OnLogOff
    Refusal,       // the reply's code is the error
    Unexpected,    // a reply the state does not expect: Unexpected is the error
};

struct ReplyRule {
    // The final reply of the oldest command due: one reply fewer is due, and the time limit
    // runs again for the rest.
    bool answers = false;
    ReplyAction action = ReplyAction::None;
    bool operator==(const ReplyRule&) const = default;
};

// `state` is one of KxftpClient::State.
ReplyRule replyRule(int state, Stage stage, int code);

} // namespace kxftp
