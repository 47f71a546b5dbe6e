#pragma once
// The test robot's file-transfer peer: it greets on the connection it made to the PC, answers
// the logon, checks each PORT address against the PC's, connects to the data port on STOR,
// reads the file to its end and confirms it. It keeps the transcript and the bytes received.

#include "support/WireBytes.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QHostAddress>
#include <QTcpSocket>

// A connection from 127.0.0.2 to a listener of the PC's, which must close it. `then` runs once:
// when the close comes (each close counted in `closed`), when the connection fails, or after two
// seconds.
QTcpSocket* connectIntruder(QObject* owner, const QHostAddress& host, quint16 port, int& closed,
                            std::function<void()> then);

struct FileTransferScript {
    std::string logon = "ZEDRUVWAGHomble"; // the user and password the robot takes
    bool multiLineGreeting = false;        // "220-" lines before "220 "
    bool passwordCrCr = false;             // "331\r\r\n"
    bool early150 = true;                  // 150 before connecting to the data port, else after
    bool mergeReplies = false;             // 150 in the write of PORT's 200, before STOR
    int storeReply = 226;                  // 426 aborts after reading the data
    bool reply125 = false;                 // "125" where the robot says "150"
    int storeRefusal = 0;                  // STOR answered at once with this code (550, 452, ...)
    std::string silentAt;      // the command (or "greeting") left without any reply, "" none
    bool dataIntruder = false; // a connection from 127.0.0.2 to each data port first
    std::string closeAt;       // the command at which the robot closes, "" never
    bool keepBytes = true;     // else only counted
    // The command (or "greeting") answered only by `strayText`, "" none: sent once, or again
    // every `strayEveryMs` while the connection lasts.
    std::string strayAt;
    std::string strayText;
    int strayEveryMs = 0;
    bool storeReplyAtQuit = false; // the 226 waits until QUIT comes (QUIT's own reply aside)
    std::string holdReplyAt;       // the command whose reply waits until QUIT comes, "" none
    // Once the file's first bytes came, the robot closes the control connection, then the data
    // connection too when the PC has not let it go within two seconds.
    bool closeBothMidUpload = false;
};

struct FileTransferRecord {
    struct File {
        std::string name;
        Bytes bytes;
        std::uint64_t size = 0;
    };
    bool connected = false;
    std::vector<std::string> transcript; // each command line, CR LF off
    std::vector<File> files;
    bool portWasPc = true; // every PORT named the PC's own address
    int dataIntrudersClosed = 0;
    bool closedByPc = false;
};

class TestRobotFileTransfer : public QObject {
public:
    TestRobotFileTransfer(const FileTransferScript& script, FileTransferRecord& record,
                          QTcpSocket* control, QObject* parent);

private:
    void readControl();
    void handle(const std::string& line);
    void answer(const std::string& verb, const std::string& argument);
    void reply(const std::string& text);
    void store(const std::string& name);
    std::string startReply() const;
    void connectData(const std::string& name);
    void readData();
    void dataEnded();
    void stray();

    const FileTransferScript& script_;
    FileTransferRecord& record_;
    QPointer<QTcpSocket> control_;
    QPointer<QTcpSocket> data_;
    QByteArray pending_;
    std::uint32_t dataAddress_ = 0;
    std::uint16_t dataPort_ = 0;
    bool loggedOn_ = false;
    bool closedMidUpload_ = false;
    bool quitSeen_ = false;
    std::string user_;
    std::string heldReply_; // what waits for QUIT
    bool holding_ = false;  // replies go to heldReply_
};
