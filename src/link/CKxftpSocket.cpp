/*
 * Controls one upload over the file-transfer link. SendFile opens the local file,
 * PreparePortArgument opens a data listener and builds the port argument, and startUpload takes
 * the remote name with that argument. Sending starts only when dataReplied_ is set by
 * beginTransfer and the robot's data connection is open, in either order. SendFileData then
 * streams the file in blocks, refilled from OnDataSend as bytes leave, and after the last block it
 * ends the data connection. The flags sending_, sent_ and dataReplied_ carry this state between
 * callbacks, and SendFile resets them.
 */
#include "link/CKxftpSocket.h"

#include "link/CKxftpDataSocket.h"
#include "link/LinkMessages.h"
#include "link/LinkSockets.h"
#include "platform/WholeFileReading.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <algorithm>

#include <unistd.h>

CKxftpSocket::CKxftpSocket(QObject* parent) : CKavSocket(parent) {
    // Single-shot: each start of the timer leads to at most one timeLimitReached call.
    timeLimit_.setSingleShot(true);
    connect(&timeLimit_, &QTimer::timeout, this, [this] { timeLimitReached(); });
}

CKxftpSocket::~CKxftpSocket() {
    delete data_;
    delete dataListener_;
    closeFile();
}

CKxftpSocket* CKxftpSocket::OnAcceptConnection(int) {
    return nullptr;
}

int CKxftpSocket::OpenConnection(const std::string& localAddress, std::uint16_t& port) {
    QHostAddress address;
    // An unparsable address is caught here, so it gets its own Create message, apart from a listen
    // failure.
    if (!address.setAddress(QString::fromStdString(localAddress))) {
        const int error = socketErrorCode(QAbstractSocket::HostNotFoundError);
        if (messages_)
            messages_->post("CKxftpSocket::OpenConnection() Create() failed[" +
                                std::to_string(error) + "]",
                            MessageIcon::Stop);
        return error;
    }
    const int error = CKavSocket::OpenConnection(localAddress, port);
    if (error != 0 && messages_)
        messages_->post("CKxftpSocket::OpenConnection() Listen() failed[" + std::to_string(error) +
                            "]",
                        MessageIcon::Stop);
    return error;
}

void CKxftpSocket::sessionOpened(int error) {
    accepted();
    // Only failures reach OnOpenConnection here; a successful open goes through accepted() alone.
    if (error != 0)
        OnOpenConnection(error);
}

void CKxftpSocket::readable() {
    const QPointer<CKxftpSocket> self(this);
    char bytes[4096];
    // Reads in 4096-byte pieces; receiveBytes returning false, or this object being deleted inside
    // it, stops the loop.
    while (self && socket() && socket()->bytesAvailable() > 0) {
        const qint64 n = socket()->read(bytes, sizeof bytes);
        if (n <= 0 || !receiveBytes(bytes, static_cast<std::size_t>(n)))
            return;
    }
}

int CKxftpSocket::SendCommand(const std::string& line) {
    return sendWhole(socket(), reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
}

int CKxftpSocket::endControl() {
    closeFile();
    sending_ = false;
    // The data sockets are left as they are; dropTransfer is the path that closes them.
    closeSocket();
    return 0;
}

void CKxftpSocket::dropTransfer() {
    closeFile();
    sending_ = false;
    CloseDataSockets();
}

int CKxftpSocket::SendFile(const std::string& remoteName, const std::string& localPath) {
    if (quitting())
        return kxftp::Quitting;
    if (remoteName.empty() || !kxftp::fitsCommandLine(remoteName, kxftp::MaxRemoteNameLength))
        return kxftp::BadArgument;
    // Any file left open from an earlier transfer is closed before the new one opens.
    closeFile();
    // Opened by our reader's rule: a fifo or device among the content is refused at once.
    int descriptor = -1;
    if (openRegularFileForReading(localPath, descriptor))
        return kxftp::CannotOpen;
    file_.setFileName(QString::fromStdString(localPath));
    // On success file_ owns the descriptor and closes it later; on failure the descriptor is
    // closed here.
    if (!file_.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return kxftp::CannotOpen;
    }
    // All progress state restarts here; fileSize_ is also the byte count reported once the
    // transfer ends.
    fileSize_ = file_.size();
    remaining_ = fileSize_;
    dataReplied_ = false;
    sending_ = false;
    sent_ = false;
    std::string argument;
    int result = PreparePortArgument(argument);
    if (result == 0)
        result = startUpload(remoteName, argument);
    // A failure leaves neither an open file nor a data listener behind.
    if (result != 0) {
        closeFile();
        CloseDataSockets();
    }
    return result;
}

int CKxftpSocket::PreparePortArgument(std::string& argument) {
    // Only one data listener exists at a time; any earlier listener and its connection go first.
    CloseDataSockets();
    auto* listener = new CKxftpDataSocket(*this);
    // The data connection comes from the robot that holds the control connection.
    listener->SetRobotAddress(PeerAddress());
    std::uint16_t port = 0;
    // Listens on the control connection's own local address, on a free port.
    const int error = listener->OpenConnection(LocalAddress(), port);
    if (error != 0) {
        delete listener;
        return error;
    }
    dataListener_ = listener;
    // Built from the control connection's local IPv4 value and the port the system chose.
    argument = kxftp::portArgument(LocalIPv4(), port);
    return 0;
}

void CKxftpSocket::CloseDataSockets() {
    letGo(dataListener_);
    letGo(data_);
}

CKxftpDataSocket* CKxftpSocket::OnDataAccept(int error) {
    // An accept error is reported through NotifyError, and the connection is refused.
    if (error != 0) {
        NotifyError(error);
        return nullptr;
    }
    // A new data connection replaces any earlier data session.
    letGo(data_);
    data_ = new CKxftpDataSocket(*this);
    dataMoved();
    return data_;
}

void CKxftpSocket::OnDataOpened() {
    dataMoved();
    const int result = startWhenReady();
    if (result != 0)
        NotifyError(result);
}

int CKxftpSocket::beginTransfer() {
    dataReplied_ = true;
    return startWhenReady();
}

int CKxftpSocket::startWhenReady() {
    // Both conditions must hold: dataReplied_ and a connected data session. Whichever arrives
    // second starts the send, and sending_ keeps a later call from restarting it.
    if (sending_ || !dataReplied_ || !data_ || !data_->IsConnected())
        return 0;
    sending_ = true;
    clock_.start();
    return SendFileData();
}

int CKxftpSocket::SendFileData() {
    // Allocated on the first transfer and reused by later ones.
    if (block_.empty())
        block_.resize(kxftp::BlockSize);
    // Keep at most one block waiting beside the one going out: memory stays flat whatever the
    // file's size, and the connection never runs dry.
    while (remaining_ > 0 && data_ && data_->Unsent() < static_cast<qint64>(kxftp::BlockSize)) {
        // The last piece is the remainder, so 1,500 bytes left gives a 1,500-byte read and write.
        const qint64 n = std::min<qint64>(remaining_, static_cast<qint64>(kxftp::BlockSize));
        // Any read shorter than n ends the transfer with ShortRead.
        if (file_.read(block_.data(), n) != n) {
            closeFile();
            return kxftp::ShortRead;
        }
        const int error = data_->Write(block_.data(), n);
        if (error != 0) {
            closeFile();
            letGo(data_);
            return error;
        }
        remaining_ -= n;
    }
    // With bytes still left, later OnDataSend calls carry on; sent_ makes the finishing steps run
    // only once.
    if (remaining_ > 0 || sent_)
        return 0;
    // The whole file has been read, but the data session is gone.
    if (!data_)
        return NotConnectedError;
    sent_ = true;
    // The size and the time since startWhenReady started clock_ are cut to 32 bits for the report.
    setTransferred(static_cast<std::uint32_t>(fileSize_),
                   static_cast<std::uint32_t>(clock_.elapsed()));
    // The connection is ended only after its queue drains, so the tail still goes out.
    data_->FinishSending();
    closeFile();
    return 0;
}

void CKxftpSocket::OnDataSend(int error) {
    // Notifications before sending starts, or after the last block, are ignored.
    if (!sending_ || sent_)
        return;
    if (error != 0) {
        closeFile();
        letGo(data_);
        NotifyError(error);
        return;
    }
    // Bytes went out: the transfer moves.
    dataMoved();
    // Each refill tops the queue up again, up to about one block waiting.
    const int result = SendFileData();
    if (result != 0)
        NotifyError(result);
}

void CKxftpSocket::closeFile() {
    if (file_.isOpen())
        file_.close();
}
