/*
 * Helpers the link's sockets share. The IPv4 helpers go through Qt's toIPv4Address, which also
 * accepts an IPv4 address mapped into IPv6, so both forms compare, convert and print alike. A
 * dropped connection stops reaching its receiver before it is aborted. Write failures come back as
 * the callbacks' positive error codes.
 */
#include "link/LinkSockets.h"

namespace {

bool ipv4Of(const QHostAddress& address, quint32& value) {
    bool ok = false;
    value = address.toIPv4Address(&ok);
    return ok;
}

} // namespace

bool sameIPv4Host(const QHostAddress& a, const QHostAddress& b) {
    quint32 first = 0, second = 0;
    return ipv4Of(a, first) && ipv4Of(b, second) && first == second;
}

std::uint32_t ipv4Value(const QHostAddress& address) {
    quint32 value = 0;
    return ipv4Of(address, value) ? value : 0;
}

std::string addressText(const QHostAddress& address) {
    quint32 value = 0;
    // A mapped address is rebuilt as plain IPv4, so it prints as a.b.c.d and not in its IPv6 form.
    if (ipv4Of(address, value))
        return QHostAddress(value).toString().toStdString();
    return address.toString().toStdString();
}

void dropConnection(QPointer<QTcpSocket>& socket, QObject* receiver) {
    if (!socket)
        return;
    QTcpSocket* dropped = socket;
    socket = nullptr;
    // The signals come off before abort(), so whatever abort() emits no longer reaches the
    // receiver.
    dropped->disconnect(receiver);
    dropped->abort();
    // deleteLater lets this run inside the socket's own notification.
    dropped->deleteLater();
}

int sendWhole(QTcpSocket* socket, const std::uint8_t* data, std::size_t size) {
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return NotConnectedError;
    if (socket->write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) < 0)
        return socketErrorCode(socket->error());
    return 0;
}
