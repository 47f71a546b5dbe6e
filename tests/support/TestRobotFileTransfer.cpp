/*
 * The robot's file-transfer peer, serving on a control socket the robot opened to the PC.
 * readControl splits CR LF lines, handle parses each into verb and argument, and answer replies as
 * the script says. On STOR, store records a file entry and connectData dials the PC's data port;
 * readData counts or keeps the bytes, and dataEnded confirms once the PC closes. While the
 * script's holdReplyAt verb is being answered, replies collect in heldReply_ until QUIT releases
 * them.
 */
#include "support/TestRobotFileTransfer.h"

#include "link/LinkSockets.h"

#include <QHostAddress>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <utility>

QTcpSocket* connectIntruder(QObject* owner, const QHostAddress& host, quint16 port, int& closed,
                            std::function<void()> then) {
    auto* intruder = new QTcpSocket(owner);
    intruder->bind(QHostAddress(QStringLiteral("127.0.0.2")));
    auto done = std::make_shared<bool>(false);
    auto goOn = [done, then = std::move(then)] {
        if (!std::exchange(*done, true))
            then();
    };
    // `closed` is held by reference, so the caller's counter must outlive the socket's signals; a
    // disconnect after the timeout is still counted.
    QObject::connect(intruder, &QTcpSocket::disconnected, owner, [&closed, goOn] {
        ++closed;
        goOn();
    });
    QObject::connect(intruder, &QTcpSocket::errorOccurred, owner, goOn);
    QTimer::singleShot(2000, owner, goOn);
    intruder->connectToHost(host, port);
    return intruder;
}

TestRobotFileTransfer::TestRobotFileTransfer(const FileTransferScript& script,
                                             FileTransferRecord& record, QTcpSocket* control,
                                             QObject* parent)
    : QObject(parent), script_(script), record_(record), control_(control) {
    // The greeting cases are tried in order: close, then silence, then stray text, then the normal
    // 220.
    record_.connected = true;
    // Replies go at once: 226 must not wait behind the unacknowledged 150.
    control->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(control, &QTcpSocket::readyRead, this, [this] { readControl(); });
    connect(control, &QTcpSocket::disconnected, this, [this] { record_.closedByPc = true; });
    if (script_.closeAt == "greeting") {
        control->disconnectFromHost();
        return;
    }
    if (script_.silentAt == "greeting")
        return;
    if (script_.strayAt == "greeting") {
        stray();
        return;
    }
    reply(script_.multiLineGreeting ? "220-KORU file transfer\r\n220-second line\r\n220 ready\r\n"
                                    : "220 ready\r\n");
}

// Held text waits in heldReply_; otherwise text is written only while the control socket is
// connected, and empty text, such as an empty held reply released at QUIT, writes nothing.
void TestRobotFileTransfer::reply(const std::string& text) {
    if (holding_) {
        heldReply_ += text;
        return;
    }
    if (!text.empty() && control_ && control_->state() == QAbstractSocket::ConnectedState)
        control_->write(text.data(), static_cast<qint64>(text.size()));
}

void TestRobotFileTransfer::stray() {
    reply(script_.strayText);
    if (script_.strayEveryMs <= 0)
        return;
    // Parented to this object, the timer repeats for this object's life; reply() stops writing
    // once the PC has gone.
    auto* again = new QTimer(this);
    connect(again, &QTimer::timeout, this, [this] { reply(script_.strayText); });
    again->start(script_.strayEveryMs);
}

// A partial line stays in pending_: "USER x\r\nPA" handles USER and keeps "PA" for the next read.
// The QPointer turns null if the socket is destroyed during handle().
void TestRobotFileTransfer::readControl() {
    while (control_ && control_->bytesAvailable() > 0) {
        pending_ += control_->readAll();
        qsizetype end = 0;
        while ((end = pending_.indexOf("\r\n")) >= 0) {
            const std::string line = pending_.left(end).toStdString();
            pending_.remove(0, end + 2);
            handle(line);
            if (!control_)
                return;
        }
    }
}

void TestRobotFileTransfer::handle(const std::string& line) {
    record_.transcript.push_back(line);
    // "STOR a b" gives verb "STOR" and argument "a b"; "QUIT" has no space, so the verb is the
    // whole line and the argument is empty.
    const std::string verb = line.substr(0, line.find(' '));
    const std::string argument = line.size() > verb.size() + 1 ? line.substr(verb.size() + 1) : "";
    holding_ = !script_.holdReplyAt.empty() && verb == script_.holdReplyAt;
    answer(verb, argument);
    holding_ = false;
}

void TestRobotFileTransfer::answer(const std::string& verb, const std::string& argument) {
    // closeAt is checked before everything else. QUIT releases held replies before the silent and
    // stray checks, so a held 226 reaches the PC even when QUIT itself gets no answer.
    if (verb == script_.closeAt) {
        control_->disconnectFromHost();
        return;
    }
    if (verb == "QUIT") {
        quitSeen_ = true;
        reply(std::exchange(heldReply_, std::string()));
    }
    if (verb == script_.silentAt)
        return;
    if (verb == script_.strayAt)
        return stray();
    if (verb == "USER") {
        user_ = argument;
        reply(script_.passwordCrCr ? "331\r\r\n" : "331 password please\r\n");
    } else if (verb == "PASS") {
        // Logon needs both the user name and the password to equal script_.logon.
        loggedOn_ = user_ == script_.logon && argument == script_.logon;
        reply(loggedOn_ ? "230 logged on\r\n" : "530 not logged in\r\n");
    } else if (!loggedOn_) {
        reply("530 not logged in\r\n");
    } else if (verb == "TYPE") {
        reply("200 type set\r\n");
    } else if (verb == "PORT") {
        unsigned a = 0, b = 0, c = 0, d = 0, hi = 0, lo = 0;
        if (std::sscanf(argument.c_str(), "%u,%u,%u,%u,%u,%u", &a, &b, &c, &d, &hi, &lo) != 6 ||
            a > 255 || b > 255 || c > 255 || d > 255 || hi > 255 || lo > 255) {
            reply("500 bad port\r\n");
            return;
        }
        // For example, "127,0,0,1,4,1" gives 0x7F000001 and port 4*256+1 = 1025.
        dataAddress_ = (a << 24) | (b << 16) | (c << 8) | d;
        dataPort_ = static_cast<std::uint16_t>((hi << 8) | lo);
        // The robot connects only to the PC that holds the control connection.
        if (dataAddress_ != ipv4Value(control_->peerAddress())) {
            // Once any PORT names another address, portWasPc stays false.
            record_.portWasPc = false;
            reply("500 not your address\r\n");
            return;
        }
        reply(script_.mergeReplies ? "200 port set\r\n150 opening data connection\r\n"
                                   : "200 port set\r\n");
    } else if (verb == "STOR") {
        store(argument);
    } else if (verb == "QUIT") {
        reply("221 bye\r\n");
        control_->disconnectFromHost();
    } else {
        reply("500 unknown\r\n");
    }
}

void TestRobotFileTransfer::store(const std::string& name) {
    if (script_.storeRefusal != 0)
        return reply(std::to_string(script_.storeRefusal) + " refused\r\n");
    record_.files.push_back({name, {}, 0});
    // With mergeReplies, the 150 already went out in PORT's write.
    if (script_.early150 && !script_.mergeReplies)
        reply(startReply());
    if (!script_.dataIntruder)
        return connectData(name);
    // The data connection follows only once the intruder was closed, failed, or two seconds
    // passed.
    connectIntruder(this, QHostAddress(dataAddress_), dataPort_, record_.dataIntrudersClosed,
                    [this, name] { connectData(name); });
}

std::string TestRobotFileTransfer::startReply() const {
    return script_.reply125 ? "125 data connection open, transfer starting\r\n"
                            : "150 opening data connection\r\n";
}

void TestRobotFileTransfer::connectData(const std::string&) {
    if ((dataAddress_ >> 24) != 127)
        return reply("425 no data connection\r\n");
    data_ = new QTcpSocket(this);
    // From the address the robot holds the control connection on.
    data_->bind(control_->localAddress());
    // Without early150, the 150 is sent only once the data connection is up.
    connect(data_, &QTcpSocket::connected, this, [this] {
        if (!script_.early150 && !script_.mergeReplies)
            reply(startReply());
    });
    connect(data_, &QTcpSocket::readyRead, this, [this] { readData(); });
    connect(data_, &QTcpSocket::disconnected, this, [this] { dataEnded(); });
    data_->connectToHost(QHostAddress(dataAddress_), dataPort_);
}

void TestRobotFileTransfer::readData() {
    if (!data_ || record_.files.empty())
        return;
    // Bytes go to the last entry, the one the latest STOR added.
    FileTransferRecord::File& file = record_.files.back();
    char bytes[65536];
    qint64 n = 0;
    while ((n = data_->read(bytes, sizeof bytes)) > 0) {
        file.size += static_cast<std::uint64_t>(n);
        if (script_.keepBytes)
            file.bytes.insert(file.bytes.end(), bytes, bytes + n);
    }
    // This fires once, on the first read that brought bytes. The QPointer copy means a data socket
    // already deleted is skipped.
    if (script_.closeBothMidUpload && file.size > 0 && !closedMidUpload_) {
        closedMidUpload_ = true;
        control_->disconnectFromHost();
        QTimer::singleShot(2000, this, [data = data_] {
            if (data)
                data->abort();
        });
    }
}

void TestRobotFileTransfer::dataEnded() {
    // The remaining bytes are drained before the socket goes. After a mid-upload close no final
    // reply is sent.
    readData();
    data_->deleteLater();
    data_ = nullptr;
    if (closedMidUpload_)
        return;
    // A storeReply of 426 aborts; any other value gives 226.
    const std::string done =
        script_.storeReply == 426 ? "426 transfer aborted\r\n" : "226 transfer complete\r\n";
    if (script_.storeReplyAtQuit && !quitSeen_)
        heldReply_ += done;
    else
        reply(done);
}
