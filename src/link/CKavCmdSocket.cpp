/*
 * Drives the command session. sessionOpened clears the reply reader. SendSemantics frames up to
 * kavcmd::MaxRecords records into the fixed send buffer and sends them whole. readable feeds
 * incoming bytes to the reader and reports each complete reply through OnReceiveReady. The On
 * hooks do nothing by default.
 */
#include "link/CKavCmdSocket.h"

#include "link/LinkSockets.h"

#include <QPointer>
#include <QTcpSocket>

#include <span>

void CKavCmdSocket::OnOpenConnection(int) {}
void CKavCmdSocket::OnReceiveReady(int, std::uint32_t) {}
void CKavCmdSocket::OnSendReady(int) {}
CKavCmdSocket* CKavCmdSocket::OnAcceptConnection(int) {
    return nullptr;
}
void CKavCmdSocket::OnClose(int) {}

void CKavCmdSocket::sessionOpened(int error) {
    reader_.reset();
    OnOpenConnection(error);
}

int CKavCmdSocket::SendSemantics(const SemanticsRecord* records, int count) {
    // A negative count is refused along with too many, so the span below never receives a wrapped
    // length.
    if (count < 0 || static_cast<std::size_t>(count) > kavcmd::MaxRecords)
        return kavcmd::TooManyRecords;
    const int size = kavcmd::buildCommandMessage(
        std::span<const SemanticsRecord>(records, static_cast<std::size_t>(count)), sendBuffer_);
    return sendWhole(socket(), sendBuffer_.data(), static_cast<std::size_t>(size));
}

bool CKavCmdSocket::HasUnsent() const {
    return socket() && socket()->bytesToWrite() > 0;
}

void CKavCmdSocket::readable() {
    const QPointer<CKavCmdSocket> self(this);
    std::uint8_t bytes[8];
    // self ends the loop if a notification deletes this object; each read asks for no more than
    // the reader still wants, so bytes of a later reply stay in the socket.
    while (self && socket() && reader_.wanted() > 0 && socket()->bytesAvailable() > 0) {
        const qint64 n =
            socket()->read(reinterpret_cast<char*>(bytes), static_cast<qint64>(reader_.wanted()));
        if (n <= 0)
            return;
        std::size_t taken = 0;
        switch (reader_.feed(bytes, static_cast<std::size_t>(n), taken)) {
        case ReadyReader::Status::Ready:
            OnReceiveReady(0, reader_.value());
            break;
        case ReadyReader::Status::WrongTag:
            OnReceiveReady(kavcmd::WrongTag, 0);
            // The loop ends here without reading any further bytes for this notification.
            return;
        default:
            break;
        }
    }
}
