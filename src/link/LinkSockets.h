#pragma once
// What the link's sockets share: Qt's socket errors as the callbacks report them (positive
// numbers, apart from the protocols' own negative codes and from 0), the robot's address check.

#include <QAbstractSocket>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>

#include <cstdint>
#include <string>

inline int socketErrorCode(QAbstractSocket::SocketError error) {
    return static_cast<int>(error) + 2; // UnknownSocketError (-1) becomes 1
}

inline constexpr int NotConnectedError = static_cast<int>(QAbstractSocket::OperationError) + 2;

// Two addresses name the same IPv4 host, whether written as IPv4 or as IPv4 mapped into IPv6.
bool sameIPv4Host(const QHostAddress& a, const QHostAddress& b);

// a.b.c.d as the login service carries it: a * 2^24 + b * 2^16 + c * 2^8 + d; 0 for no IPv4.
std::uint32_t ipv4Value(const QHostAddress& address);

std::string addressText(const QHostAddress& address);

// Closes the connection at once and lets the socket go; its notifications no longer reach
// `receiver`.
void dropConnection(QPointer<QTcpSocket>& socket, QObject* receiver);

// Lets a socket object go, also from inside its own notification: it forwards nothing more
// and is deleted once the notification has returned.
template <class Socket> void letGo(QPointer<Socket>& socket) {
    if (!socket)
        return;
    Socket* gone = socket;
    socket = nullptr;
    gone->Detach();
    gone->deleteLater();
}

// One whole message onto a connected socket: 0 or the socket's error. Qt keeps what the socket
// cannot take at once and sends it later, so nothing is resent.
int sendWhole(QTcpSocket* socket, const std::uint8_t* data, std::size_t size);
