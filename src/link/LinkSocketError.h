#pragma once
// Qt's socket errors as the link's callbacks report them: positive numbers, apart from the
// protocols' own negative codes and from 0 (no error).

#include <QAbstractSocket>
#include <QHostAddress>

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
