#pragma once
// The file-transfer data connection: a listener for one upload, and the connection the robot
// opens to it. Its notifications go to the control connection that owns it.

#include "link/CKavSocket.h"

#include <QtGlobal>

class CKxftpSocket;

class CKxftpDataSocket : public CKavSocket {
    Q_OBJECT
public:
    explicit CKxftpDataSocket(CKxftpSocket& owner);

    // Queues the bytes; 0 or the socket's error.
    int Write(const char* data, qint64 size);
    qint64 Unsent() const;
    // Ends the connection once all that was written has gone out, so the tail is never lost.
    void FinishSending();
    // No notification reaches the owner any more; the connection is dropped.
    void Detach();

protected:
    CKavSocket* acceptSession(int error) override;
    void sessionOpened(int error) override;
    void readable() override;
    void closedByPeer() override {}
    void socketFailed(int error) override;
    void allSent() override {}
    void written() override;

private:
    CKxftpSocket* owner_;
};
