// The file-transfer client against a standard FTP server (Debian's python3-pyftpdlib) on
// 127.0.0.1. The PC listens and the robot connects, so a relay on loopback connects to both
// and carries the control connection between them; the server opens the data connection to
// the PORT address itself (active mode), as the robot does.
#include "support/PcTransfer.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <string>
#include <vector>

namespace {

using Call = ClientCall;

// Where the server listens, or why there is none.
struct Server {
    std::uint16_t port = 0;
    QString skipReason;
};

// Builds the arguments as script, root directory, logon text and "60", then waits up to 5 s for
// the process to start and up to 10 s for its first line of output. Only a first line of the form
// "port N" yields a port. A start failure or a pyftpdlib import error gives a skip reason. A
// silent timeout or any other first line gives port 0 with no reason, so the test fails instead of
// skipping.
Server startServer(QProcess& process, const QString& root, bool silentStore) {
    QStringList arguments = {TARVIK_FTP_SERVER_SCRIPT, root,
                             QString::fromLatin1(linksecrets::DefaultLogonText), "60"};
    // Only aServerThatSaysNothingAfterStoreEndsAtTheTimeLimit passes true here.
    if (silentStore)
        arguments << "silent-store";
    process.start(TARVIK_SYSTEM_PYTHON3, arguments);
    if (!process.waitForStarted(5000))
        return {0, QString("%1 cannot be started").arg(TARVIK_SYSTEM_PYTHON3)};
    // Returning {} means port 0 and an empty reason, which START_OR_SKIP turns into a failed
    // QVERIFY rather than a skip.
    if (!process.waitForReadyRead(10000))
        return {};
    const QString first = QString::fromLatin1(process.readLine()).trimmed();
    if (first.startsWith("pyftpdlib cannot be imported"))
        return {0, "python3-pyftpdlib is not importable by " TARVIK_SYSTEM_PYTHON3 ": " + first};
    // For example, "port 2121" gives 2121. "port" alone, or text after the digits, fails the
    // anchored match and gives 0.
    const QRegularExpressionMatch match = QRegularExpression("^port (\\d+)$").match(first);
    return {match.hasMatch() ? static_cast<std::uint16_t>(match.captured(1).toUInt())
                             : std::uint16_t{0},
            {}};
}

// Carries the control connection between the server and the PC's listener, and keeps what
// the server said.
class Relay : public QObject {
public:
    // Connects to the server first and opens the PC side only once that succeeds. The server's
    // greeting may arrive before the PC side is connected; carry then leaves it unread in server_,
    // and the pc_ connected handler flushes it.
    void start(std::uint16_t serverPort, std::uint16_t pcPort) {
        connect(&server_, &QTcpSocket::connected, this,
                [this, pcPort] { pc_.connectToHost(QHostAddress::LocalHost, pcPort); });
        connect(&pc_, &QTcpSocket::connected, this, [this] { carry(server_, pc_, true); });
        connect(&server_, &QTcpSocket::readyRead, this, [this] { carry(server_, pc_, true); });
        connect(&pc_, &QTcpSocket::readyRead, this, [this] { carry(pc_, server_, false); });
        // A close on either side closes the other, so the PC sees the server end the session.
        connect(&server_, &QTcpSocket::disconnected, &pc_, &QTcpSocket::disconnectFromHost);
        connect(&pc_, &QTcpSocket::disconnected, &server_, &QTcpSocket::disconnectFromHost);
        server_.connectToHost(QHostAddress::LocalHost, serverPort);
    }
    // Every byte the server sent toward the PC, in order; tests count reply codes in it.
    QByteArray said;

private:
    // Returns without reading when the destination is not yet connected, so the bytes stay
    // buffered in from until a later call. Only server-to-PC traffic is appended to said.
    void carry(QTcpSocket& from, QTcpSocket& to, bool fromServer) {
        if (to.state() != QAbstractSocket::ConnectedState)
            return;
        const QByteArray bytes = from.readAll();
        if (fromServer)
            said += bytes;
        to.write(bytes);
    }

    QTcpSocket server_;
    QTcpSocket pc_;
};

// The i / 4093 term adds one every 4093 bytes, so the pattern does not repeat every 256 bytes. For
// example, byte 4093 is (126883 + 1) & 0xFF = 164 instead of 163.
QByteArray counting(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + i / 4093) & 0xFF);
    return bytes;
}

// Holds everything one test needs. The destructor kills the server before the members are
// destroyed.
struct Loop {
    // Writes each file into the local directory and queues it as an upload in the given order,
    // then starts the server, then opens the PC listener. port starts at 0 and is read afterwards
    // as the listener's port for the relay. Returns false on any failure; skipReason is set only
    // when startServer gave one.
    bool start(const std::vector<std::pair<std::string, QByteArray>>& files, bool silentStore,
               QString& skipReason) {
        if (!local.isValid() || !root.isValid())
            return false;
        for (const auto& [name, bytes] : files) {
            const QString path = local.filePath(QString::fromStdString(name));
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                return false;
            pc.uploads.emplace_back(name, path.toStdString());
        }
        const Server server = startServer(process, root.path(), silentStore);
        skipReason = server.skipReason;
        if (server.port == 0)
            return false;
        pc.SetRobotAddress("127.0.0.1");
        std::uint16_t port = 0;
        if (pc.OpenConnection("127.0.0.1", port) != 0)
            return false;
        relay.start(server.port, port);
        return true;
    }
    ~Loop() {
        process.kill();
        process.waitForFinished(5000);
    }
    // True once the last recorded callback is OnLogOff, which the upload test takes as the end of
    // the session.
    bool ended() const { return !pc.calls.empty() && pc.calls.back().name == "OnLogOff"; }
    QByteArray stored(const std::string& name) const {
        QFile in(root.filePath(QString::fromStdString(name)));
        // A file that is absent reads as "missing" rather than empty, so
        // stored("empty.bin").isEmpty() holds only if the server created an empty file.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("missing");
    }

    QTemporaryDir local;
    QTemporaryDir root;
    QProcess process;
    PcTransfer pc;
    Relay relay;
};

// A non-empty reason skips the test before started is checked; otherwise start must have
// succeeded. The do/while(false) makes the macro a single statement.
#define START_OR_SKIP(loop, files, silent)                                                         \
    do {                                                                                           \
        QString reason;                                                                            \
        const bool started = (loop).start(files, silent, reason);                                  \
        if (!reason.isEmpty())                                                                     \
            QSKIP(qPrintable(reason));                                                             \
        QVERIFY(started);                                                                          \
    } while (false)

} // namespace

class KxftpStandardServerTest : public QObject {
    Q_OBJECT
private slots:
    void emptyOneMebibyteAndSixtyFourMebibyteUploadsArriveByteForByte() {
        const QByteArray one = counting(1 << 20);
        const QByteArray sixtyFour = counting(64 << 20);
        Loop loop;
        START_OR_SKIP(loop,
                      (std::vector<std::pair<std::string, QByteArray>>{
                          {"empty.bin", QByteArray()}, {"one.bin", one}, {"big.bin", sixtyFour}}),
                      false);
        // Up to 60 s, mostly for the 64 MiB file.
        QTRY_VERIFY_WITH_TIMEOUT(loop.ended(), 60000);
        // One OnSendFile per queued file, in queue order, with the byte count as the third field:
        // 0, 1 << 20 = 1048576 and 64 << 20 = 67108864.
        QVERIFY(loop.pc.calls == (std::vector<Call>{{"OnOpenConnection", 0},
                                                    {"OnLogOn", 0},
                                                    {"OnSendFile", 0, 0},
                                                    {"OnSendFile", 0, 1u << 20},
                                                    {"OnSendFile", 0, 64u << 20},
                                                    {"OnLogOff", 0}}));
        QVERIFY(loop.stored("empty.bin").isEmpty());
        QVERIFY(loop.stored("one.bin") == one);
        // Compares SHA-256 digests of the 64 MiB content rather than the bytes themselves.
        QVERIFY(QCryptographicHash::hash(loop.stored("big.bin"), QCryptographicHash::Sha256) ==
                QCryptographicHash::hash(sixtyFour, QCryptographicHash::Sha256));
        // The server opened each data connection at PORT, so it started each store with 125.
        QCOMPARE(loop.relay.said.count("\r\n125 "), 3);
    }

    // Logs on as "reader" and expects three callbacks: open, a logon with 0, then a send refused
    // with 550. No file may appear in the server root.
    void aUserWhoMayOnlyReadIsRefusedWith550() {
        Loop loop;
        loop.pc.logon = "reader";
        START_OR_SKIP(loop, (std::vector<std::pair<std::string, QByteArray>>{{"x.bin", "data"}}),
                      false);
        QTRY_COMPARE_WITH_TIMEOUT(loop.pc.calls.size(), std::size_t{3}, 10000);
        QVERIFY(loop.pc.calls[1] == (Call{"OnLogOn", 0}));
        QVERIFY(loop.pc.calls[2] == (Call{"OnSendFile", 550}));
        QVERIFY(!QFile::exists(loop.root.filePath("x.bin")));
    }

    // Gives the client a 1 s limit and starts the server with silent-store. The test waits for the
    // open and logon callbacks, then for the third callback within 5 s, which must report
    // kxftp::TimedOut.
    void aServerThatSaysNothingAfterStoreEndsAtTheTimeLimit() {
        Loop loop;
        loop.pc.timeLimitMs = 1000;
        START_OR_SKIP(loop, (std::vector<std::pair<std::string, QByteArray>>{{"x.bin", "data"}}),
                      true);
        QTRY_COMPARE_WITH_TIMEOUT(loop.pc.calls.size(), std::size_t{2}, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(loop.pc.calls.size(), std::size_t{3}, 5000);
        QVERIFY(loop.pc.calls[2] == (Call{"OnSendFile", kxftp::TimedOut}));
    }
};

QTEST_GUILESS_MAIN(KxftpStandardServerTest)
#include "kxftp_standard_server_test.moc"
