#pragma once
// What the link's listening sockets share (command, version, file transfer and its data): each
// object is either a listener on a free port of the PC's address or one accepted session. A
// listener takes a connection only from the robot's address and only while it has no open session;
// anything else is closed before the owner is asked for a session object. A callback that ends its
// own session uses deleteLater.

#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <string>

class QTcpServer;
#include <QTcpSocket>

class CKavSocket : public QObject {
    Q_OBJECT
public:
    explicit CKavSocket(QObject* parent = nullptr);
    ~CKavSocket() override;

    // Makes this object a listener on the local address; `port` 0 asks for a free one and
    // comes back as the port chosen. Returns 0 or the socket error.
    int OpenConnection(const std::string& localAddress, std::uint16_t& port);
    // The only address a listener accepts a connection from; until it is set, none is taken.
    void SetRobotAddress(const std::string& address);

    bool IsConnected() const;
    std::string PeerAddress() const;
    std::string LocalAddress() const;
    // The session's local address as a.b.c.d value, or the listener's; 0 for none.
    std::uint32_t LocalIPv4() const;
    std::uint16_t ListeningPort() const;

protected:
    // The owner's session object for a new connection, or none to refuse it.
    virtual CKavSocket* acceptSession(int error) = 0;
    virtual void sessionOpened(int error) = 0;
    virtual void readable() = 0;
    virtual void closedByPeer() = 0;
    virtual void socketFailed(int error) = 0;
    virtual void allSent() = 0;
    // Bytes went out; by default the whole of what was sent is reported once it is out.
    virtual void written();

    QTcpSocket* socket() const { return socket_; }
    // Drops the connection at once.
    void closeSocket();
    // Takes no more connections.
    void closeListener();

private:
    void onNewConnection();
    void adopt(QTcpSocket* socket);

    QTcpServer* server_ = nullptr;
    QPointer<QTcpSocket> socket_;
    QHostAddress robot_;
    QPointer<CKavSocket> session_;
};
