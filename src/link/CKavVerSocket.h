#pragma once
// The version port: the robot announces its protocol versions, the PC answers. Destroying a
// session closes it gracefully so that the answer still reaches the robot.

#include "link/CKavSocket.h"
#include "link/KavVersion.h"
#include "link/WireBytes.h"

class CKavVerSocket : public CKavSocket {
    Q_OBJECT
public:
    using CKavSocket::CKavSocket;
    ~CKavVerSocket() override;

    virtual void OnOpenConnection(int error);
    // "APVN" arrived with its entries (0), or -1 for another tag (the next header is awaited),
    // -3 for more than sixteen entries (nothing more is read), -4 when the robot closed, or the
    // socket's error. False stops reading for this notification.
    virtual bool OnReceiveReady(int error, const VersionEntry* entries, int count);
    virtual void OnSendReady(int error);
    virtual CKavVerSocket* OnAcceptConnection(int error);
    // The robot closed the session, after OnReceiveReady(-4) asked to go on.
    virtual void OnClose(int error);

    // -2 for more than sixteen entries, nothing sent; otherwise 0 or the socket's error.
    int SendVersion(const VersionEntry* entries, int count);

protected:
    CKavSocket* acceptSession(int error) override { return OnAcceptConnection(error); }
    void sessionOpened(int error) override;
    void readable() override;
    void closedByPeer() override;
    void socketFailed(int error) override { OnReceiveReady(error, nullptr, 0); }
    void allSent() override { OnSendReady(0); }

private:
    void closeGracefully();

    VersionReader reader_{wire::tag("APVN")};
    kavver::MessageBuffer readBuffer_{};
    kavver::MessageBuffer sendBuffer_{};
};
