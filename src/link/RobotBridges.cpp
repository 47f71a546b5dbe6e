#include "link/RobotBridges.h"

#include "link/RobotSession.h"

CBridgeQsl::CBridgeQsl(RobotSession& session, const SettingsStore& settings)
    : CQslSocket(settings, &session), session_(&session) {}

bool CBridgeQsl::OnOpenConnection(int error) {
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

void CBridgeKavCmd::OnOpenConnection(int error) {
    if (!session_)
        return;
    if (error != 0) {
        session_->message("CBridgeKavCmd::OnOpenConnection error");
        session_->OnCmdSocketError(error);
        return;
    }
    session_->OnCmdOpenConnection();
}

void CBridgeKavCmd::OnReceiveReady(int error, std::uint32_t value) {
    if (!session_)
        return;
    if (error != 0) {
        session_->message("CBridgeKavCmd::OnReceiveReady error");
        session_->OnCmdSocketError(error);
        return;
    }
    session_->OnCmdReceiveReady(value);
}

CKavCmdSocket* CBridgeKavCmd::OnAcceptConnection(int error) {
    if (!session_)
        return nullptr;
    if (error != 0) {
        session_->message("CBridgeKavCmd::OnAcceptConnection error");
        session_->OnCmdSocketError(error);
        return nullptr;
    }
    return session_->OnCmdAcceptConnection();
}

void CBridgeKavCmd::OnClose(int) {
    if (session_)
        session_->OnCmdClose();
}

CBridgeKavVer::CBridgeKavVer(RobotSession& session) : CKavVerSocket(&session), session_(&session) {}

void CBridgeKavVer::OnOpenConnection(int error) {
    if (!session_)
        return;
    if (error != 0)
        session_->OnVerSocketError(error);
    else
        session_->OnVerOpenConnection();
}

bool CBridgeKavVer::OnReceiveReady(int error, const VersionEntry* entries, int count) {
    if (!session_)
        return false;
    if (error != 0) {
        session_->OnVerSocketError(error);
        return false;
    }
    return session_->OnVerReceiveReady(entries, count);
}

void CBridgeKavVer::OnSendReady(int error) {
    if (session_ && error != 0)
        session_->OnVerSocketError(error);
}

CKavVerSocket* CBridgeKavVer::OnAcceptConnection(int error) {
    if (!session_)
        return nullptr;
    if (error != 0) {
        session_->OnVerSocketError(error);
        return nullptr;
    }
    return session_->OnVerAcceptConnection();
}

void CBridgeKavVer::OnClose(int) {
    if (session_)
        session_->OnVerClose();
}
