/*
 * Each bridge subclasses one socket type and forwards that socket's callbacks to the RobotSession
 * it was built with, through a pointer that Detach() clears. Once the pointer is cleared, the
 * boolean callbacks return false, the accepting ones return null, and close notifications reach
 * nothing. The command and version bridges route a nonzero error to the session's error handler
 * and stop there. Only an error of 0 reaches the session's normal handler.
 */
#include "link/RobotBridges.h"

#include "link/RobotSession.h"

CBridgeQsl::CBridgeQsl(RobotSession& session, const SettingsStore& settings)
    : CQslSocket(settings, &session), session_(&session) {}

bool CBridgeQsl::OnOpenConnection(int error) {
    // A detached bridge answers false, which tells the login client to stop handling the
    // connection.
    return session_ && session_->OnQslOpenConnection(error);
}
bool CBridgeQsl::OnRequestOwnerID(int error) {
    return session_ && session_->OnRequestOwnerID(error);
}
bool CBridgeQsl::OnAuthCompletion(int code) {
    return session_ && session_->OnAuthCompletion(code);
}
bool CBridgeQsl::OnLookupNetService(int error) {
    return session_ && session_->OnLookupNetService(error);
}
bool CBridgeQsl::OnRequestNetService(int error) {
    return session_ && session_->OnRequestNetService(error);
}
bool CBridgeQsl::OnKeepAlive(int error, std::uint32_t value) {
    return session_ && session_->OnKeepAlive(error, value);
}
// The close's error is dropped, because the session's close handlers take none.
void CBridgeQsl::OnClose(int) {
    if (session_)
        session_->OnQslClose();
}

CBridgeKxftp::CBridgeKxftp(RobotSession& session) : CKxftpSocket(&session), session_(&session) {}

bool CBridgeKxftp::OnOpenConnection(int error) {
    return session_ && session_->OnOpenConnection(error);
}
bool CBridgeKxftp::OnLogOn(int error) {
    return session_ && session_->OnLogOn(error);
}
bool CBridgeKxftp::OnSendFile(int error, std::uint32_t bytes, std::uint32_t milliseconds) {
    return session_ && session_->OnSendFile(error, bytes, milliseconds);
}
bool CBridgeKxftp::OnLogOff(int error) {
    return session_ && session_->OnLogOff(error);
}
CKxftpSocket* CBridgeKxftp::OnAcceptConnection(int error) {
    return session_ ? session_->OnAcceptConnection(error) : nullptr;
}
void CBridgeKxftp::OnClose(int) {
    if (session_)
        session_->OnKxftpClose();
}

CBridgeKavCmd::CBridgeKavCmd(RobotSession& session) : CKavCmdSocket(&session), session_(&session) {}

// There are three outcomes. Detached gives true without reporting anything. Error 0 gives false,
// so the caller goes on. Any other error posts the failure text, hands the error to the session
// and gives true.
bool CBridgeKavCmd::stopsAt(int error, const char* failure) {
    if (!session_)
        return true;
    if (error == 0)
        return false;
    session_->message(failure);
    session_->OnCmdSocketError(error);
    return true;
}

void CBridgeKavCmd::OnOpenConnection(int error) {
    if (!stopsAt(error, "CBridgeKavCmd::OnOpenConnection error"))
        session_->OnCmdOpenConnection();
}

void CBridgeKavCmd::OnReceiveReady(int error, std::uint32_t value) {
    if (!stopsAt(error, "CBridgeKavCmd::OnReceiveReady error"))
        session_->OnCmdReceiveReady(value);
}

CKavCmdSocket* CBridgeKavCmd::OnAcceptConnection(int error) {
    if (stopsAt(error, "CBridgeKavCmd::OnAcceptConnection error"))
        return nullptr;
    return session_->OnCmdAcceptConnection();
}

void CBridgeKavCmd::OnClose(int) {
    if (session_)
        session_->OnCmdClose();
}

CBridgeKavVer::CBridgeKavVer(RobotSession& session) : CKavVerSocket(&session), session_(&session) {}

bool CBridgeKavVer::stopsAt(int error) {
    if (!session_)
        return true;
    if (error == 0)
        return false;
    session_->OnVerSocketError(error);
    return true;
}

void CBridgeKavVer::OnOpenConnection(int error) {
    if (!stopsAt(error))
        session_->OnVerOpenConnection();
}

bool CBridgeKavVer::OnReceiveReady(int error, const VersionEntry* entries, int count) {
    // The robot closing the session is no socket error: its close notification follows.
    if (error == kavver::Closed)
        return session_ != nullptr;
    // A nonzero error ends in stopsAt and the session's handler is not called. Otherwise the
    // session's answer decides whether the socket goes on.
    return !stopsAt(error) && session_->OnVerReceiveReady(entries, count);
}

void CBridgeKavVer::OnSendReady(int error) {
    // Success needs no action here; only an error is passed on.
    stopsAt(error);
}

CKavVerSocket* CBridgeKavVer::OnAcceptConnection(int error) {
    if (stopsAt(error))
        return nullptr;
    return session_->OnVerAcceptConnection();
}

void CBridgeKavVer::OnClose(int) {
    if (session_)
        session_->OnVerClose();
}
