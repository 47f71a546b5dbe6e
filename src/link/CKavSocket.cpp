/*
 * One class serves both roles. OpenConnection makes the object a listener. onNewConnection filters
 * each pending connection by the robot's address and by whether the current session is still
 * connected, then asks acceptSession for the object that will carry it. adopt wires the accepted
 * QTcpSocket's signals to that object's virtual hooks. session_ is only a weak pointer, so a
 * deleted session no longer blocks new connections.
 */
#include "link/CKavSocket.h"

#include "link/LinkSockets.h"

#include <QTcpServer>
#include <QTcpSocket>

CKavSocket::CKavSocket(QObject* parent) : QObject(parent) {}

CKavSocket::~CKavSocket() {
    closeSocket();
}

int CKavSocket::OpenConnection(const std::string& localAddress, std::uint16_t& port) {
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(localAddress)))
        return socketErrorCode(QAbstractSocket::HostNotFoundError);
    // Reopening replaces any earlier listener, so its old port stops accepting.
    delete server_;
    server_ = new QTcpServer(this);
    // The robot connects back right after it is told the address.
    server_->setMaxPendingConnections(5);
    connect(server_, &QTcpServer::newConnection, this, &CKavSocket::onNewConnection);
    // An accept error reaches the owner as acceptSession with a nonzero code, and the object it
    // returns is not used.
    connect(server_, &QTcpServer::acceptError, this,
            [this](QAbstractSocket::SocketError error) { acceptSession(socketErrorCode(error)); });
    // On failure the server is removed, so ListeningPort and LocalAddress report none.
    if (!server_->listen(address, port)) {
        const int error = socketErrorCode(server_->serverError());
        delete server_;
        server_ = nullptr;
        return error;
    }
    // A requested port of 0 comes back here as the port the system actually chose.
    port = server_->serverPort();
    return 0;
}

void CKavSocket::SetRobotAddress(const std::string& address) {
    robot_.setAddress(QString::fromStdString(address));
}

bool CKavSocket::IsConnected() const {
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

std::string CKavSocket::PeerAddress() const {
    return socket_ ? addressText(socket_->peerAddress()) : std::string();
}

std::string CKavSocket::LocalAddress() const {
    if (socket_)
        return addressText(socket_->localAddress());
    // With no session, the listener's bound address is reported instead.
    return server_ ? addressText(server_->serverAddress()) : std::string();
}

std::uint32_t CKavSocket::LocalIPv4() const {
    if (socket_)
        return ipv4Value(socket_->localAddress());
    return server_ ? ipv4Value(server_->serverAddress()) : 0;
}

std::uint16_t CKavSocket::ListeningPort() const {
    return server_ ? server_->serverPort() : 0;
}

void CKavSocket::written() {
    // allSent fires only once the write queue is empty, not after each partial write.
    if (socket_ && socket_->bytesToWrite() == 0)
        allSent();
}

void CKavSocket::closeListener() {
    if (server_)
        server_->close();
}

void CKavSocket::closeSocket() {
    dropConnection(socket_, this);
}

void CKavSocket::onNewConnection() {
    const QPointer<CKavSocket> self(this);
    // self ends the loop if acceptSession or sessionOpened deletes this listener.
    while (self && server_ && server_->hasPendingConnections()) {
        QTcpSocket* connection = server_->nextPendingConnection();
        // Anyone but the robot, or a second robot session, is closed at once and never
        // reaches the owner.
        if (!sameIPv4Host(connection->peerAddress(), robot_) ||
            (session_ && session_->IsConnected())) {
            connection->abort();
            connection->deleteLater();
            continue;
        }
        CKavSocket* session = acceptSession(0);
        // !self means the listener was destroyed inside acceptSession; the connection is still
        // dropped.
        if (!session || !self) {
            connection->abort();
            connection->deleteLater();
            continue;
        }
        // Recorded before sessionOpened runs, so a further pending connection in this same loop is
        // refused as a second session.
        session_ = session;
        session->adopt(connection);
        session->sessionOpened(0);
    }
}

void CKavSocket::adopt(QTcpSocket* socket) {
    // Any earlier connection of this object is dropped first; once re-parented, the QTcpSocket is
    // deleted together with this object.
    closeSocket();
    socket->setParent(this);
    socket_ = socket;
    connect(socket, &QTcpSocket::readyRead, this, [this] { readable(); });
    connect(socket, &QTcpSocket::disconnected, this, [this] { closedByPeer(); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this] { written(); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The robot's close comes as the disconnection.
        if (error != QAbstractSocket::RemoteHostClosedError)
            socketFailed(socketErrorCode(error));
    });
}
