#include "link/KxftpReplyTable.h"

#include "link/KxftpClient.h"

namespace kxftp {

namespace {

constexpr unsigned in(int state) {
    return 1u << state;
}
constexpr unsigned at(Stage stage) {
    return 1u << static_cast<int>(stage);
}
constexpr unsigned AnyState = ~0u;
constexpr unsigned AnyStage = ~0u;
constexpr unsigned Working = at(Stage::Working);
constexpr unsigned QuitBehind = at(Stage::QuitBehind);
// Until QUIT's own reply is the one due.
constexpr unsigned BeforeQuitsTurn = Working | QuitBehind;

struct Row {
    int lowest;
    int highest;
    unsigned states;
    unsigned stages;
    ReplyRule rule;
};

using A = ReplyAction;
using C = KxftpClient;

// The first row that holds decides; a reply no row names answers nothing and does nothing, so
// the time limit runs on for what is due.
constexpr Row Rows[] = {
    // In every stage: the end of the session, and every refusal.
    {221, 221, AnyState, AnyStage, {true, A::EndSession}},
    {400, 599, AnyState, AnyStage, {true, A::Refusal}},
    // An upload under way finishes, after "QUIT" too. 1xx are preliminary: the store's final
    // reply is still due. A server that opened the data connection at PORT says 125 where
    // another says 150.
    {125, 125, in(C::Storing), BeforeQuitsTurn, {false, A::BeginData}},
    {150, 150, in(C::Storing), BeforeQuitsTurn, {false, A::BeginData}},
    {250, 250, in(C::Storing), BeforeQuitsTurn, {false, A::None}},
    // Before "QUIT": the reply the state waits for answers its command and takes the session on.
    {150, 150, AnyState, Working, {false, A::Unexpected}},
    {200, 200, in(C::TypeSent), Working, {true, A::SendPort}},
    {200, 200, in(C::PortSent), Working, {true, A::SendStore}},
    {200, 200, AnyState, Working, {false, A::Unexpected}},
    {220, 220, in(C::Greeting), Working, {true, A::Greeted}},
    {220, 220, AnyState, Working, {false, A::Greeted}},
    {226, 226, in(C::Storing), Working, {true, A::Stored}},
    {226, 226, AnyState, Working, {false, A::Unexpected}},
    {230, 230, in(C::LoggedOn), Working, {true, A::LoggedOn}},
    {230, 230, AnyState, Working, {false, A::LoggedOn}},
    {250, 250, AnyState, Working, {false, A::Unexpected}},
    {331, 331, in(C::LoggedOn), Working, {true, A::SendPassword}},
    {331, 331, AnyState, Working, {false, A::SendPassword}},
    // After "QUIT", the reply to the command before it: it answers that command, and nothing
    // more goes out or is told. Any other reply but QUIT's own answer is passed over.
    {200, 200, in(C::TypeSent) | in(C::PortSent), QuitBehind, {true, A::DropUpload}},
    {220, 220, in(C::Greeting), QuitBehind, {true, A::None}},
    {226, 226, in(C::Storing), QuitBehind, {true, A::StoredQuietly}},
    {230, 230, in(C::LoggedOn), QuitBehind, {true, A::None}},
    {331, 331, in(C::LoggedOn), QuitBehind, {true, A::None}},
};

} // namespace

ReplyRule replyRule(int state, Stage stage, int code) {
    if (state < 0 || state > KxftpClient::Storing)
        return {};
    for (const Row& row : Rows)
        if (code >= row.lowest && code <= row.highest && (row.states & in(state)) != 0 &&
            (row.stages & at(stage)) != 0)
            return row.rule;
    return {};
}

} // namespace kxftp
