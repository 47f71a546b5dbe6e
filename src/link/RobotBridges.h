#pragma once
// The sockets' callbacks reach the robot session through these: each holds the session and
// forwards. A bridge the session has let go forwards nothing more.

#include "link/CKavCmdSocket.h"
#include "link/CKavVerSocket.h"
#include "link/CKxftpSocket.h"
#include "link/CQslSocket.h"

class RobotSession;

class CBridgeQsl : public CQslSocket {
    Q_OBJECT
public:
    CBridgeQsl(RobotSession& session, const SettingsStore& settings);
    void Detach() { session_ = nullptr; }

    bool OnOpenConnection(int error) override;
    bool OnRequestOwnerID(int error) override;
    bool OnAuthCompletion(int code) override;
    bool OnLookupNetService(int error) override;
    bool OnRequestNetService(int error) override;
    bool OnKeepAlive(int error, std::uint32_t value) override;
    void OnClose(int error) override;

private:
    RobotSession* session_;
};

class CBridgeKxftp : public CKxftpSocket {
    Q_OBJECT
public:
    explicit CBridgeKxftp(RobotSession& session);
    void Detach() { session_ = nullptr; }

    bool OnOpenConnection(int error) override;
    bool OnLogOn(int error) override;
    bool OnSendFile(int error, std::uint32_t bytes, std::uint32_t milliseconds) override;
    bool OnLogOff(int error) override;
    CKxftpSocket* OnAcceptConnection(int error) override;
    void OnClose(int error) override;

private:
    RobotSession* session_;
};

class CBridgeKavCmd : public CKavCmdSocket {
    Q_OBJECT
public:
    explicit CBridgeKavCmd(RobotSession& session);
    void Detach() { session_ = nullptr; }

    void OnOpenConnection(int error) override;
    void OnReceiveReady(int error, std::uint32_t value) override;
    CKavCmdSocket* OnAcceptConnection(int error) override;
    void OnClose(int error) override;

private:
    // True when nothing more is to be done: the session is gone, or the error went to it.
    bool stopsAt(int error, const char* failure);

    RobotSession* session_;
};

class CBridgeKavVer : public CKavVerSocket {
    Q_OBJECT
public:
    explicit CBridgeKavVer(RobotSession& session);
    void Detach() { session_ = nullptr; }

    void OnOpenConnection(int error) override;
    bool OnReceiveReady(int error, const VersionEntry* entries, int count) override;
    void OnSendReady(int error) override;
    CKavVerSocket* OnAcceptConnection(int error) override;
    void OnClose(int error) override;

private:
    // True when nothing more is to be done: the session is gone, or the error went to it.
    bool stopsAt(int error);

    RobotSession* session_;
};
