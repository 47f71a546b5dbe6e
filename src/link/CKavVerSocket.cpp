/*
 * Runs the version session. The reader waits for "APVN" headers and their entries, and readable
 * hands each complete set to OnReceiveReady. SendVersion frames the reply into a fixed buffer,
 * sends it whole and flushes it. The value OnReceiveReady returns steers reading: false stops the
 * loop, and on the robot's close it decides whether OnClose follows. The destructor closes a
 * connected session gracefully before the base class drops it.
 */
#include "link/CKavVerSocket.h"

#include "link/LinkSockets.h"

#include <QPointer>
#include <QTcpSocket>

#include <span>

#include <sys/socket.h>

CKavVerSocket::~CKavVerSocket() {
    // Runs before ~CKavSocket, so the flush and the half-close happen while the socket still
    // exists.
    closeGracefully();
}

void CKavVerSocket::OnOpenConnection(int) {}
bool CKavVerSocket::OnReceiveReady(int, const VersionEntry*, int) {
    return true;
}
void CKavVerSocket::OnSendReady(int) {}
CKavVerSocket* CKavVerSocket::OnAcceptConnection(int) {
    return nullptr;
}
void CKavVerSocket::OnClose(int) {}

void CKavVerSocket::sessionOpened(int error) {
    reader_.reset();
    OnOpenConnection(error);
}

int CKavVerSocket::SendVersion(const VersionEntry* entries, int count) {
    if (count < 0 || static_cast<std::size_t>(count) > kavver::MaxEntries)
        return kavver::TooManyToSend;
    const int size = kavver::buildVersionReply(
        std::span<const VersionEntry>(entries, static_cast<std::size_t>(count)), sendBuffer_);
    const int result = sendWhole(socket(), sendBuffer_.data(), static_cast<std::size_t>(size));
    // Flushing hands the reply to the system at once, without waiting for the event loop.
    if (result == 0)
        socket()->flush();
    return result;
}

void CKavVerSocket::readable() {
    const QPointer<CKavVerSocket> self(this);
    // self ends the loop if a notification deletes this object.
    while (self && socket() && reader_.wanted() > 0 && socket()->bytesAvailable() > 0) {
        const qint64 n = socket()->read(reinterpret_cast<char*>(readBuffer_.data()),
                                        static_cast<qint64>(reader_.wanted()));
        if (n <= 0)
            return;
        std::size_t taken = 0;
        switch (reader_.feed(readBuffer_.data(), static_cast<std::size_t>(n), taken)) {
        case VersionReader::Status::Entries: {
            const std::span<const VersionEntry> entries = reader_.entries();
            if (!OnReceiveReady(0, entries.data(), static_cast<int>(entries.size())))
                return;
            break;
        }
        // A wrong tag is reported, and reading goes on with the next header unless the hook
        // returns false.
        case VersionReader::Status::WrongTag:
            if (!OnReceiveReady(kavver::WrongTag, nullptr, 0))
                return;
            break;
        // Too many entries ends reading whatever the hook answers.
        case VersionReader::Status::TooMany:
            OnReceiveReady(kavver::TooManyEntries, nullptr, 0);
            return;
        default:
            break;
        }
    }
}

void CKavVerSocket::closedByPeer() {
    // When OnReceiveReady for the robot's close returns false, OnClose is not called.
    if (OnReceiveReady(kavver::Closed, nullptr, 0))
        OnClose(0);
}

void CKavVerSocket::closeGracefully() {
    QTcpSocket* session = socket();
    if (!session || session->state() != QAbstractSocket::ConnectedState)
        return;
    // Pushes queued bytes to the system before the descriptor is shut down for writing.
    session->flush();
    const qintptr descriptor = session->socketDescriptor();
    if (descriptor >= 0) {
        const int fd = static_cast<int>(descriptor);
        // Stop sending, take in what the robot still has for us, then close both ways.
        ::shutdown(fd, SHUT_WR);
        char discard[256];
        // Nonblocking: it drains only what has already arrived and stops at the first empty read,
        // so the destructor never waits.
        while (::recv(fd, discard, sizeof discard, MSG_DONTWAIT) > 0) {
        }
        ::shutdown(fd, SHUT_RDWR);
    }
    closeSocket();
}
