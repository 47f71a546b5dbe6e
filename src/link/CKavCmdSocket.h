#pragma once
// The command port: the PC sends semantics records, the robot answers "RDY " when it is ready
// for the next. As a listener it asks its owner for the session object of each connection.

#include "link/CKavSocket.h"
#include "link/KavCommand.h"

#include <cstdint>

class CKavCmdSocket : public CKavSocket {
    Q_OBJECT
public:
    using CKavSocket::CKavSocket;

    // The accepted session is ready (0) or the accept failed.
    virtual void OnOpenConnection(int error);
    // "RDY " arrived (0) or receiving failed: -1 for another tag, after which nothing more is
    // read, or the socket's error.
    virtual void OnReceiveReady(int error, std::uint32_t value);
    // Everything sent has gone out (0), or the socket's error.
    virtual void OnSendReady(int error);
    // On the listener: the object that becomes the session, or none to refuse.
    virtual CKavCmdSocket* OnAcceptConnection(int error);
    // The robot closed the session.
    virtual void OnClose(int error);

    // -2 for more than six records, nothing sent; otherwise 0 or the socket's error.
    int SendSemantics(const SemanticsRecord* records, int count);
    // Part of the last message has not gone out yet.
    bool HasUnsent() const;

protected:
    CKavSocket* acceptSession(int error) override { return OnAcceptConnection(error); }
    void sessionOpened(int error) override;
    void readable() override;
    void closedByPeer() override { OnClose(0); }
    void socketFailed(int error) override { OnReceiveReady(error, 0); }
    void allSent() override { OnSendReady(0); }

private:
    ReadyReader reader_;
    kavcmd::MessageBuffer sendBuffer_{};
};
