/*
 * Forwards the data connection's events to the CKxftpSocket that owns it. Accepting, opening,
 * writing and errors each call one owner method. Detach clears that link before dropping the
 * connection, so no later event reaches the owner.
 */
#include "link/CKxftpDataSocket.h"

#include "link/CKxftpSocket.h"
#include "link/LinkSockets.h"

#include <QTcpSocket>

// Parented to the owner, so Qt deletes it with the owner if nothing else does first.
CKxftpDataSocket::CKxftpDataSocket(CKxftpSocket& owner) : CKavSocket(&owner), owner_(&owner) {}

int CKxftpDataSocket::Write(const char* data, qint64 size) {
    return sendWhole(socket(), reinterpret_cast<const std::uint8_t*>(data),
                     static_cast<std::size_t>(size));
}

qint64 CKxftpDataSocket::Unsent() const {
    return socket() ? socket()->bytesToWrite() : 0;
}

void CKxftpDataSocket::FinishSending() {
    if (socket())
        socket()->disconnectFromHost();
}

void CKxftpDataSocket::Detach() {
    owner_ = nullptr;
    closeListener();
    closeSocket();
}

CKavSocket* CKxftpDataSocket::acceptSession(int error) {
    return owner_ ? owner_->OnDataAccept(error) : nullptr;
}

void CKxftpDataSocket::sessionOpened(int) {
    if (owner_)
        owner_->OnDataOpened();
}

void CKxftpDataSocket::readable() {
    // The robot sends nothing on the data connection of an upload.
    if (socket())
        socket()->readAll();
}

void CKxftpDataSocket::socketFailed(int error) {
    if (owner_)
        owner_->OnDataSend(error);
}

// Every bytesWritten reaches the owner, not only an empty queue, so the owner can refill from the
// file as soon as room opens.
void CKxftpDataSocket::written() {
    if (owner_)
        owner_->OnDataSend(0);
}
