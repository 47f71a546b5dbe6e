#include "support/TestRobot.h"

#include "link/AuthDigest.h"
#include "link/LinkSockets.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Writes a frame head: the tag, then a 32-bit value. ATCH passes its body size here, and the other
// frames pass their entry count.
void putFrame(ByteWriter& writer, const char* tag, std::uint32_t count) {
    writer.tag(tag).u32(count);
}

} // namespace

TestRobot::TestRobot(RobotScript robotScript, QObject* parent)
    : QObject(parent), script(std::move(robotScript)) {
    // Single-shot: it is started by a successful `listen` and stops the whole robot when it runs
    // out.
    lifetime_ = new QTimer(this);
    lifetime_->setSingleShot(true);
    connect(lifetime_, &QTimer::timeout, this, [this] { stop(); });
    // When the script splits replies, every 2 ms this writes the next piece of `outgoing_`.
    pacer_ = new QTimer(this);
    pacer_->setInterval(2);
    connect(pacer_, &QTimer::timeout, this, [this] { writePiece(); });
}

TestRobot::~TestRobot() {
    stop();
}

bool TestRobot::listen(std::uint16_t port, const QHostAddress& address) {
    // Only loopback: the robot's stand-in never reaches another host.
    if ((ipv4Value(address) >> 24) != 127) {
        listenError_ = "not a loopback address";
        return false;
    }
    address_ = address;
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, [this] { accept(); });
    if (!server_->listen(address, port)) {
        listenError_ = server_->errorString().toStdString();
        return false;
    }
    // The lifetime counts from a successful listen only.
    lifetime_->start(script.lifetimeMs);
    return true;
}

std::uint16_t TestRobot::port() const {
    return server_ ? server_->serverPort() : 0;
}

// The flag makes a second call, such as the destructor after the timer, do nothing.
void TestRobot::stop() {
    if (stopped_)
        return;
    stopped_ = true;
    pacer_->stop();
    lifetime_->stop();
    if (server_)
        server_->close();
    // Signals are cut before each abort, so the robot's own abort does not run the session's
    // disconnect handlers or change `record`.
    if (login_) {
        login_->disconnect(this);
        login_->abort();
    }
    // A peer that has already gone is null and skipped.
    for (const QPointer<QTcpSocket>& peer : peers_)
        if (peer) {
            peer->disconnect(this);
            peer->abort();
        }
}

// Takes every pending connection. After `stop` each one is aborted at once, and as a child of the
// robot it is freed with it.
void TestRobot::accept() {
    while (server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        socket->setParent(this);
        if (stopped_) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Sessions come one after another: a new login ends whatever was left of the last.
        if (login_) {
            login_->disconnect(this);
            login_->abort();
            login_->deleteLater();
        }
        startSession(socket);
    }
}

// Each session starts from nothing: the frame assembler, the queued bytes and pacer, the planned
// connect-backs, and the command and version buffers. Peers that have already gone are pruned.
void TestRobot::startSession(QTcpSocket* socket) {
    ++record.sessions;
    login_ = socket;
    assembler_.reset();
    outgoing_.clear();
    pacer_->stop();
    toConnect_.clear();
    nextService_ = 0;
    commandBytes_.clear();
    versionReader_.reset();
    std::erase_if(peers_, [](const QPointer<QTcpSocket>& peer) { return peer.isNull(); });
    connect(socket, &QTcpSocket::readyRead, this, [this] { readLogin(); });
    // `loginClosedByPc` is set whenever this socket's disconnected fires, and that includes the
    // robot's own `closeLogin`. `login_` is cleared only if it is still this socket, so a newer
    // session is left alone.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        record.loginClosedByPc = true;
        if (login_ == socket)
            login_ = nullptr;
        socket->deleteLater();
        if (script.closeAllWithLogin)
            for (const QPointer<QTcpSocket>& peer : peers_)
                if (peer)
                    peer->disconnectFromHost();
    });
    if (script.closeAt == RobotScript::CloseAt::Accepted) {
        closeLogin();
        return;
    }
    ByteWriter challenge;
    // The data area is the zero padding plus the challenge. An offset of 4 and a 16-byte challenge
    // give a size of ChallengeFixedSize + 20.
    const std::size_t dataArea = script.dataOffset + script.challenge.size();
    putFrame(challenge, "ATCH", static_cast<std::uint32_t>(qsl::ChallengeFixedSize + dataArea));
    challenge.u32(script.challengeId)
        .u16(script.noAuthentication)
        .u16(script.method)
        .u16(script.dataOffset)
        .u16(static_cast<std::uint16_t>(script.challenge.size()))
        .zeros(script.dataOffset)
        .raw(script.challenge);
    // Extra bytes beyond the declared size, so the PC receives more than one frame's worth in the
    // same write.
    if (script.afterChallenge)
        challenge.raw(*script.afterChallenge);
    sendToPc(challenge.bytes);
}

void TestRobot::readLogin() {
    // Loops while a login remains, since handling a frame may close it.
    while (login_ && login_->bytesAvailable() > 0) {
        std::uint8_t bytes[512];
        const qint64 n = login_->read(reinterpret_cast<char*>(bytes), sizeof bytes);
        if (n <= 0)
            return;
        const std::uint8_t* at = bytes;
        std::size_t left = static_cast<std::size_t>(n);
        while (left > 0 && login_) {
            std::size_t taken = 0;
            // `taken` bytes are consumed. NeedMore waits for the next read, and any status other
            // than Frame is a protocol error that closes the login.
            const QslFrameAssembler::Status status = assembler_.feed(at, left, taken);
            at += taken;
            left -= taken;
            if (status == QslFrameAssembler::Status::NeedMore)
                break;
            if (status != QslFrameAssembler::Status::Frame) {
                record.protocolError = true;
                closeLogin();
                return;
            }
            handleFrame(assembler_.frame());
            assembler_.next();
        }
    }
}

void TestRobot::handleFrame(const QslFrame& frame) {
    // Every tag is recorded, even tags that get no answer.
    record.tags.push_back(frame.tag);
    using CloseAt = RobotScript::CloseAt;
    switch (frame.tag) {
    case qsl::ATRP:
        // Each scripted close comes before the answer, so the PC never gets a reply to that frame.
        if (script.closeAt == CloseAt::Response)
            return closeLogin();
        return answerResponse(frame);
    case qsl::LUSV:
        if (script.closeAt == CloseAt::Lookup)
            return closeLogin();
        return answerLookup(frame);
    case qsl::OPSV:
        if (script.closeAt == CloseAt::Open)
            return closeLogin();
        return answerRequest(frame, true);
    case qsl::CLSV:
        if (script.closeAt == CloseAt::CloseRequest)
            return closeLogin();
        return answerRequest(frame, false);
    // The keep-alive's count comes back unchanged in KAST.
    case qsl::KPAL: {
        record.keepAlives.push_back(frame.count);
        ByteWriter answer;
        putFrame(answer, "KAST", frame.count);
        return sendToPc(answer.bytes);
    }
    default:
        return;
    }
}

void TestRobot::answerResponse(const QslFrame& frame) {
    if (frame.bodySize != qsl::ResponseBodySize) {
        record.protocolError = true;
        return closeLogin();
    }
    // The body holds the challenge id at offset 0, a status at 4 and the digest from 8.
    record.responseEchoedId = wire::getU32(frame.body) == script.challengeId;
    record.responseStatus = wire::getU32(frame.body + 4);
    // The robot's own reference: the same digest from the password it holds.
    Digest reference{};
    MakeAuthDigest(reinterpret_cast<const std::uint8_t*>(script.ownerPassword.data()),
                   script.ownerPassword.size(), script.challenge.data(), script.challenge.size(),
                   reference.data());
    // A match needs both a zero status and the digest bytes equal to the reference.
    record.digestMatched = record.responseStatus == 0 &&
                           std::equal(reference.begin(), reference.end(), frame.body + 8);
    ByteWriter answer;
    // A scripted result overrides the check; otherwise the result is 0 on a match and 3 on a
    // mismatch. RQOI, when asked for, goes out in the same write.
    putFrame(answer, "ATRS", script.loginResult.value_or(record.digestMatched ? 0u : 3u));
    if (script.askOwnerID)
        putFrame(answer, "RQOI", 0);
    sendToPc(answer.bytes);
}

void TestRobot::answerLookup(const QslFrame& frame) {
    std::vector<ServiceID> ids;
    for (std::uint32_t i = 0; i < frame.count; ++i)
        ids.push_back(qsl::getServiceID(frame.body + qsl::ServiceIDSize * i));
    // Recorded in the PC's order, before any reversal.
    record.lookedUp.insert(record.lookedUp.end(), ids.begin(), ids.end());
    if (script.answerOutOfOrder)
        std::reverse(ids.begin(), ids.end());
    ByteWriter answer;
    // Three ids answered twice give 6 entries: the same order on both passes, each id followed by
    // 1 if the script lists it as missing and 0 if not.
    const std::uint32_t entries =
        static_cast<std::uint32_t>(ids.size() * (script.answerTwice ? 2 : 1));
    putFrame(answer, "SVST", entries);
    answer.u32(0);
    for (int pass = 0; pass < (script.answerTwice ? 2 : 1); ++pass)
        for (const ServiceID& id : ids) {
            const bool missing =
                std::find(script.missing.begin(), script.missing.end(), id) != script.missing.end();
            answer.u32s({id.words[0], id.words[1], id.words[2], id.words[3], missing ? 1u : 0u});
        }
    sendToPc(answer.bytes);
}

void TestRobot::answerRequest(const QslFrame& frame, bool open) {
    ByteWriter answer;
    putFrame(answer, "SVRR", frame.count);
    const std::uint32_t pc = login_ ? ipv4Value(login_->peerAddress()) : 0;
    std::vector<ServiceRequestRecord> requests;
    // False for an empty request, and true only if every requested address equals the PC's own
    // peer address.
    bool addressIsPc = frame.count > 0;
    for (std::uint32_t i = 0; i < frame.count; ++i) {
        const std::uint8_t* p = frame.body + qsl::RequestSize * i;
        // Each request holds a 16-byte ServiceID, an address at 16, a port at 20 and a 16-bit
        // value at 22. The reply echoes the id, the address and the port, then zeros.
        ServiceRequestRecord request{qsl::getServiceID(p), wire::getU32(p + 16),
                                     wire::getU16(p + 20), wire::getU16(p + 22), 0};
        addressIsPc = addressIsPc && request.address == pc;
        requests.push_back(request);
        answer
            .u32s({request.id.words[0], request.id.words[1], request.id.words[2],
                   request.id.words[3], request.address})
            .u16(request.port)
            .u16(0)
            .u32(0);
    }
    sendToPc(answer.bytes);
    // A close request gets only the reply. An open also records the requests and plans the
    // connections back.
    if (!open)
        return;
    record.addressIsPc = addressIsPc;
    record.opened.insert(record.opened.end(), requests.begin(), requests.end());
    toConnect_.clear();
    // The order follows `connectBack`, not the request. Requested services absent from it are
    // never connected, and an id listed twice is connected twice.
    for (const ServiceID& id : script.connectBack)
        for (const ServiceRequestRecord& request : requests)
            if (request.id == id)
                toConnect_.push_back(request);
    nextService_ = 0;
    // Deferred to the event loop, so the SVRR reply is written before any connection back starts.
    QTimer::singleShot(0, this, [this] { connectNext(); });
}

void TestRobot::sendToPc(const Bytes& bytes) {
    if (!login_)
        return;
    // With `splitEvery` at 3, a 10-byte reply goes out as 3, 3, 3 and 1 bytes, one piece every 2
    // ms.
    if (script.splitEvery == 0) {
        login_->write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qint64>(bytes.size()));
        return;
    }
    outgoing_.insert(outgoing_.end(), bytes.begin(), bytes.end());
    if (!pacer_->isActive())
        pacer_->start();
}

void TestRobot::writePiece() {
    // The pacer stops itself once the queue is empty or the login has gone.
    if (!login_ || outgoing_.empty()) {
        pacer_->stop();
        return;
    }
    const std::size_t n = std::min(script.splitEvery, outgoing_.size());
    login_->write(reinterpret_cast<const char*>(outgoing_.data()), static_cast<qint64>(n));
    // Flushed so that each piece leaves as its own write.
    login_->flush();
    outgoing_.erase(outgoing_.begin(), outgoing_.begin() + static_cast<std::ptrdiff_t>(n));
}

// An orderly close. The session's disconnect handler then does the clearing up.
void TestRobot::closeLogin() {
    if (login_)
        login_->disconnectFromHost();
}

void TestRobot::connectNext() {
    // Services are connected one at a time, and each finished or failed one schedules the next.
    if (stopped_ || nextService_ >= toConnect_.size())
        return;
    const ServiceRequestRecord request = toConnect_[nextService_++];
    // Whatever the PC says, the robot's stand-in never leaves loopback.
    if ((request.address >> 24) != 127)
        return afterService();
    if (!script.intruderFirst)
        return connectService(request);
    // The service connection waits for the callback given to `connectIntruder`.
    peers_.push_back(connectIntruder(this, QHostAddress(request.address), request.port,
                                     record.intrudersClosed,
                                     [this, request] { connectService(request); }));
}

void TestRobot::connectService(const ServiceRequestRecord& request) {
    if (stopped_)
        return;
    auto* socket = new QTcpSocket(this);
    peers_.push_back(socket);
    const ServiceID id = request.id;
    // A connection counts, starts its service and then lets the next one begin.
    connect(socket, &QTcpSocket::connected, this, [this, id, socket] {
        ++record.portsConnected;
        startPeer(id, socket);
        afterService();
    });
    // A session's peers go with their connections, however many sessions a run serves.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
        // Moves the chain on only for a socket that never came up, so an error after `startPeer`
        // marked it does not advance the chain a second time.
        if (socket->state() != QAbstractSocket::ConnectedState && !socket->property("up").toBool())
            afterService();
    });
    // From the robot's own address: the PC takes connections from that address only.
    socket->bind(address_);
    socket->connectToHost(QHostAddress(request.address), request.port);
    // The second session is a further connection to the same port, made 100 ms later. It is not
    // counted in `portsConnected`; only its disconnections are counted.
    if (!script.secondSession)
        return;
    auto* second = new QTcpSocket(this);
    peers_.push_back(second);
    connect(second, &QTcpSocket::connected, this, [second] { second->setProperty("up", true); });
    connect(second, &QTcpSocket::disconnected, this, [this] { ++record.secondSessionsClosed; });
    // After the first has been taken by the PC.
    second->bind(address_);
    QTimer::singleShot(100, this, [second, request] {
        second->connectToHost(QHostAddress(request.address), request.port);
    });
}

// Through the event loop rather than a direct call, so the next connection never starts inside
// another socket's signal handler.
void TestRobot::afterService() {
    QTimer::singleShot(0, this, [this] { connectNext(); });
}

void TestRobot::startPeer(const ServiceID& id, QTcpSocket* socket) {
    // Marks the socket as having connected, which the error handler above checks.
    socket->setProperty("up", true);
    // The command service sends a ready frame at once, and another after every command frame it
    // takes in.
    if (id == CommandServiceID) {
        record.commandConnected = true;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readCommands(socket); });
        ByteWriter ready;
        putFrame(ready, script.readyTag, script.readyValue);
        socket->write(reinterpret_cast<const char*>(ready.bytes.data()),
                      static_cast<qint64>(ready.bytes.size()));
    } else if (id == FileTransferServiceID) {
        // The file transfer is handled by `TestRobotFileTransfer` with the script's files and the
        // record's file log.
        new TestRobotFileTransfer(script.files, record.files, socket, socket);
    } else if (id == VersionServiceID) {
        record.versionConnected = true;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readVersions(socket); });
        // Counts as closed by the PC only if the reply had come by then. The robot's own close
        // under `closeVersion` cuts this handler first.
        connect(socket, &QTcpSocket::disconnected, this,
                [this] { record.versionClosedByPc = record.versionReplied; });
        kavver::MessageBuffer announcement{};
        const std::size_t size = kavver::buildVersionAnnouncement(
            script.versions,
            script.versionCount.value_or(static_cast<std::uint32_t>(script.versions.size())),
            announcement);
        socket->write(reinterpret_cast<const char*>(announcement.data()),
                      static_cast<qint64>(size));
    }
}

void TestRobot::readCommands(QTcpSocket* socket) {
    const QByteArray bytes = socket->readAll();
    commandBytes_.insert(commandBytes_.end(), bytes.begin(), bytes.end());
    while (commandBytes_.size() >= 8) {
        // A CMDP frame is an 8-byte head plus 116 bytes for each entry in the count at offset 4. A
        // count of 2 needs 240 bytes; a wrong tag or a count above 6 aborts the socket.
        const std::size_t length =
            8 + 116 * static_cast<std::size_t>(wire::getU32(commandBytes_.data() + 4));
        if (wire::getU32(commandBytes_.data()) != wire::tag("CMDP") || length > 8 + 116 * 6) {
            socket->abort();
            return;
        }
        if (commandBytes_.size() < length)
            return;
        // Each whole frame is recorded as its raw bytes and answered with a ready frame. A partial
        // frame waits for more bytes.
        record.commands.emplace_back(commandBytes_.begin(),
                                     commandBytes_.begin() + static_cast<std::ptrdiff_t>(length));
        commandBytes_.erase(commandBytes_.begin(),
                            commandBytes_.begin() + static_cast<std::ptrdiff_t>(length));
        ByteWriter ready;
        putFrame(ready, script.readyTag, script.readyValue);
        socket->write(reinterpret_cast<const char*>(ready.bytes.data()),
                      static_cast<qint64>(ready.bytes.size()));
    }
}

void TestRobot::readVersions(QTcpSocket* socket) {
    const QByteArray bytes = socket->readAll();
    const auto* at = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t left = static_cast<std::size_t>(bytes.size());
    // Every byte read is fed in. Entries records the PC's reply, and any status other than Entries
    // or NeedMore aborts the socket.
    while (left > 0) {
        std::size_t taken = 0;
        const VersionReader::Status status = versionReader_.feed(at, left, taken);
        at += taken;
        left -= taken;
        if (status == VersionReader::Status::Entries) {
            record.versionReply.assign(versionReader_.entries().begin(),
                                       versionReader_.entries().end());
            record.versionReplied = true;
            if (script.closeVersion) {
                // The robot's own close: no part of what the PC did.
                socket->disconnect(this);
                socket->disconnectFromHost();
                return;
            }
        } else if (status != VersionReader::Status::NeedMore) {
            socket->abort();
            return;
        }
    }
}
