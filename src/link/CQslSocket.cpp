/*
 * Joins the login codec to a QTcpSocket. OpenConnection resets the session, loads the owner
 * password from the settings, and starts an asynchronous connect. Qt signals then run onConnected,
 * onReadyRead, onDisconnected and onError on the GUI thread. Incoming bytes pass through
 * readBuffer_ into receiveBytes, and the codec's output leaves through sendBytes. connected_
 * separates a failed connect, reported through OnOpenConnection, from an error on an open
 * connection.
 */
#include "link/CQslSocket.h"

#include "link/LinkSecrets.h"
#include "link/LinkSockets.h"

#include <QHostAddress>
#include <QTcpSocket>

CQslSocket::CQslSocket(const SettingsStore& settings, QObject* parent)
    : QObject(parent), settings_(settings) {}

CQslSocket::~CQslSocket() {
    closeTransport();
}

int CQslSocket::OpenConnection(const std::string& host, std::uint16_t port) {
    // Any previous socket is dropped, and the session is reset and given the password before any
    // byte can arrive.
    closeTransport();
    resetSession();
    setOwnerPassword(ownerPassword(settings_));
    QHostAddress address;
    // Only an IPv4 literal is taken; a host name is not looked up and gives HostNotFoundError.
    if (!address.setAddress(QString::fromStdString(host)) ||
        address.protocol() != QAbstractSocket::IPv4Protocol)
        return socketErrorCode(QAbstractSocket::HostNotFoundError);
    connected_ = false;
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &CQslSocket::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &CQslSocket::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &CQslSocket::onDisconnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &CQslSocket::onError);
    socket_->connectToHost(address, port);
    // A return of 0 only means the connect has started; success or failure arrives later through
    // OnOpenConnection.
    return 0;
}

void CQslSocket::CloseConnection() {
    closeTransport();
}

void CQslSocket::OnClose(int) {}

std::uint32_t CQslSocket::LocalIPv4() const {
    return socket_ ? ipv4Value(socket_->localAddress()) : 0;
}

std::string CQslSocket::LocalAddress() const {
    return socket_ ? addressText(socket_->localAddress()) : std::string();
}

std::string CQslSocket::PeerAddress() const {
    return socket_ ? addressText(socket_->peerAddress()) : std::string();
}

int CQslSocket::sendBytes(const std::uint8_t* data, std::size_t size) {
    return sendWhole(socket_, data, size);
}

void CQslSocket::closeTransport() {
    dropConnection(socket_, this);
}

void CQslSocket::onConnected() {
    connected_ = true;
    OnOpenConnection(0);
}

void CQslSocket::onReadyRead() {
    // receiveBytes runs callbacks that may destroy this object, so the guard is checked before
    // each read and after each batch.
    const QPointer<CQslSocket> self(this);
    while (self && socket_ && socket_->bytesAvailable() > 0) {
        // What is left once frames are no longer handled stays unread: the robot's next data
        // ends the connection.
        if (stopped()) {
            remoteClosed();
            return;
        }
        const qint64 n = socket_->read(reinterpret_cast<char*>(readBuffer_.data()),
                                       static_cast<qint64>(readBuffer_.size()));
        if (n <= 0)
            return;
        receiveBytes(readBuffer_.data(), static_cast<std::size_t>(n));
        if (self && stopped())
            return;
    }
}

// remoteClosed decides whether OnClose follows the robot's close.
void CQslSocket::onDisconnected() {
    if (remoteClosed())
        OnClose(0);
}

void CQslSocket::onError() {
    if (!socket_)
        return;
    const QAbstractSocket::SocketError error = socket_->error();
    // Before the connection is up, any error counts as a failed connect: the transport is dropped
    // and the code goes to OnOpenConnection.
    if (!connected_) {
        const int code = socketErrorCode(error);
        closeTransport();
        OnOpenConnection(code);
        return;
    }
    // The robot's close comes as the disconnection.
    if (error != QAbstractSocket::RemoteHostClosedError)
        reportSocketError(socketErrorCode(error));
}
