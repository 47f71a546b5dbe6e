#pragma once
// The file-transfer control connection over TCP. The PC listens and the robot connects back;
// as a listener the object asks its owner for the session object of the robot's connection.
// Each upload opens a data listener that the robot connects to; the file goes out in blocks
// read as the data connection drains, so a file of any size holds one block in memory.

#include "link/CKavSocket.h"
#include "link/KxftpClient.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <string>
#include <vector>

class CKxftpDataSocket;
class LinkMessages;

class CKxftpSocket : public CKavSocket, public KxftpClient {
    Q_OBJECT
public:
    explicit CKxftpSocket(QObject* parent = nullptr);
    ~CKxftpSocket() override;

    // Where OpenConnection shows its failures; none shows nothing.
    void SetMessages(LinkMessages* messages) { messages_ = messages; }
    // How long a step may wait for a reply or the data connection without progress; then
    // the state's callback gets kxftp::TimedOut.
    void SetTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }

    // Makes this object a listener on the local address and a free port, given back in `port`.
    // Returns 0 or the socket error, after showing it.
    int OpenConnection(const std::string& localAddress, std::uint16_t& port);
    // Opens the file (CannotOpen), prepares the data listener and sends "TYPE I" or "PORT".
    // BadArgument for a remote name that does not fit a command line.
    int SendFile(const std::string& remoteName, const std::string& localPath);
    void CloseDataSockets() override;

    // On the listener: the object that becomes the session, or none to refuse.
    virtual CKxftpSocket* OnAcceptConnection(int error);

    // The data sockets' notifications: a connection to the data listener (the new data
    // socket, or none), the data connection ready, bytes gone out or an error (non-zero).
    CKxftpDataSocket* OnDataAccept(int error);
    void OnDataOpened();
    void OnDataSend(int error);

protected:
    CKavSocket* acceptSession(int error) override { return OnAcceptConnection(error); }
    void sessionOpened(int error) override;
    void readable() override;
    void closedByPeer() override { robotClosed(); }
    void socketFailed(int error) override { NotifyError(error); }
    void allSent() override {}

    int SendCommand(const std::string& line) override;
    int beginTransfer() override;
    int endControl() override;
    void dropTransfer() override;
    void startTimeLimit() override { timeLimit_.start(timeLimitMs_); }
    void stopTimeLimit() override { timeLimit_.stop(); }

    int PreparePortArgument(std::string& argument);
    int SendFileData();

private:
    // Starts the data once both the 150 (or 125) reply and the data connection have come.
    int startWhenReady();
    void closeFile();

    LinkMessages* messages_ = nullptr;
    QFile file_;
    qint64 fileSize_ = 0;
    qint64 remaining_ = 0;
    std::vector<char> block_;
    QElapsedTimer clock_;
    bool dataReplied_ = false;
    bool sending_ = false;
    bool sent_ = false;
    QPointer<CKxftpDataSocket> dataListener_;
    QPointer<CKxftpDataSocket> data_;
    QTimer timeLimit_;
    int timeLimitMs_ = kxftp::DefaultTimeLimitMs;
};
