#pragma once
// A stand-in for the robot on loopback, for the link's tests and to run by hand: its service
// manager challenges, checks the digest against its own, answers lookups and open requests and
// then connects back to the PC's listeners; its command peer says "RDY " and keeps each
// "CMDP"; its version peer announces versions and keeps the answer; its file-transfer peer
// takes uploads (TestRobotFileTransfer). It serves logins one after another, as often as the PC
// connects; a new login ends what was left of the last. A script says how it behaves; everything
// stays on 127.0.0.0/8 and stops by itself.

#include "link/KavVersion.h"
#include "link/QslFrameAssembler.h"
#include "link/QslMessages.h"
#include "support/TestRobotFileTransfer.h"
#include "support/WireBytes.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QTcpServer;
#include <QTcpSocket>
class QTimer;

struct RobotScript {
    // Where the service manager closes the connection instead of answering.
    enum class CloseAt { Never, Accepted, Response, Lookup, Open, CloseRequest };

    std::uint32_t challengeId = 0x0BADC0DE;
    std::uint16_t noAuthentication = 0;
    std::uint16_t method = 0;
    std::uint16_t dataOffset = 4; // challenge bytes this far into the data area
    Bytes challenge = Bytes{0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87, 0x98, 0xA9, 0xBA, 0xCB,
                            0xDC, 0xED, 0xFE, 0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A, 0x69, 0x78, 0x87};
    std::string ownerPassword = "plumvext";
    // The "ATRS" count; none answers 0 for the right digest and 3 for any other.
    std::optional<std::uint32_t> loginResult;
    bool askOwnerID = false; // "RQOI" in the same write as "ATRS"
    CloseAt closeAt = CloseAt::Never;
    std::vector<ServiceID> missing; // answered as not found
    bool answerOutOfOrder = false;
    bool answerTwice = false; // every lookup answer entry repeated
    // The PC's listeners, connected in this order once they are opened.
    std::vector<ServiceID> connectBack = {VersionServiceID, CommandServiceID};
    bool intruderFirst = false; // a connection from 127.0.0.2 before each real one
    bool secondSession = false; // a second connection from the robot after each real one
    std::uint32_t readyValue = 1;
    const char* readyTag = "RDY ";
    std::vector<VersionEntry> versions = {{0, 0, 4, 2, 0}, {1, 0, 3, 1, 0}};
    std::optional<std::uint32_t> versionCount; // the "APVN" count, when not the entries'
    bool closeAllWithLogin = false;      // the robot ends its sessions when the PC leaves the login
    bool closeVersion = false;           // the robot closes the version session once answered
    std::size_t splitEvery = 0;          // frames to the PC written in pieces this long
    std::optional<Bytes> afterChallenge; // sent in the challenge's write, right after it
    FileTransferScript files;
    int lifetimeMs = 20000;
};

struct RobotRecord {
    std::vector<std::uint32_t> tags; // each frame from the PC on the login connection
    bool protocolError = false;      // a frame from the PC that the robot cannot take
    bool responseEchoedId = false;
    std::uint32_t responseStatus = 0xFFFFFFFF;
    bool digestMatched = false;
    std::vector<ServiceID> lookedUp;
    std::vector<ServiceRequestRecord> opened;
    bool addressIsPc = false;
    int portsConnected = 0;
    std::vector<std::uint32_t> keepAlives;
    int intrudersClosed = 0;
    int secondSessionsClosed = 0;
    bool commandConnected = false;
    bool versionConnected = false;
    std::vector<Bytes> commands; // each "CMDP" whole
    std::vector<VersionEntry> versionReply;
    bool versionReplied = false;
    bool versionClosedByPc = false; // the PC closed after its answer, nothing cut off
    bool loginClosedByPc = false;
    int sessions = 0; // logins taken, one after another
    FileTransferRecord files;
};

class TestRobot : public QObject {
public:
    explicit TestRobot(RobotScript script, QObject* parent = nullptr);
    ~TestRobot() override;

    // The service manager on 127.0.0.1 (or another loopback address); port 0 takes a free one.
    // The robot connects back from the same address.
    bool listen(std::uint16_t port = 0, const QHostAddress& address = QHostAddress::LocalHost);
    // Why listen() failed.
    std::string listenError() const { return listenError_; }
    std::uint16_t port() const;
    // Closes every connection; also done when the lifetime ends.
    void stop();
    bool stopped() const { return stopped_; }

    RobotScript script;
    RobotRecord record;

private:
    void accept();
    void startSession(QTcpSocket* socket);
    void readLogin();
    void handleFrame(const QslFrame& frame);
    void answerResponse(const QslFrame& frame);
    void answerLookup(const QslFrame& frame);
    void answerRequest(const QslFrame& frame, bool open);
    void sendToPc(const Bytes& bytes);
    void writePiece();
    void closeLogin();
    void connectNext();
    void connectService(const ServiceRequestRecord& request);
    void startPeer(const ServiceID& id, QTcpSocket* socket);
    void readCommands(QTcpSocket* socket);
    void readVersions(QTcpSocket* socket);
    void afterService();

    QTcpServer* server_ = nullptr;
    QHostAddress address_;
    std::string listenError_;
    QPointer<QTcpSocket> login_;
    QTimer* lifetime_ = nullptr;
    QTimer* pacer_ = nullptr;
    QslFrameAssembler assembler_{qsl::pcBodyLength};
    Bytes outgoing_;
    std::vector<ServiceRequestRecord> toConnect_;
    std::size_t nextService_ = 0;
    Bytes commandBytes_;
    VersionReader versionReader_{wire::tag("APVR")};
    std::vector<QPointer<QTcpSocket>> peers_;
    bool stopped_ = false;
};
