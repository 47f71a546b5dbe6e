// The file-transfer sockets against the test robot's file-transfer peer over loopback: logon,
// uploads with their exact transcript and bytes, the replies in either order, refusals,
// intruders on the data port, a second session, and the robot closing at each step.
#include "link/CKxftpSocket.h"
#include "link/LinkSecrets.h"
#include "support/ClientCallbacks.h"
#include "support/PcTransfer.h"
#include "support/TestRobotFileTransfer.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

using Call = ClientCall;

// remoteName goes into STOR, and bytes are what the robot's peer should record under it.
struct Upload {
    std::string remoteName;
    QByteArray bytes;
};

// The PC's listener on 127.0.0.1 and the robot's peer on the connection it makes to it.
struct Loop {
    explicit Loop(FileTransferScript robotScript = {}) : script(std::move(robotScript)) {}

    // Each file is written to the temporary folder under its index (0, 1, ...), so names never
    // collide, and is registered with the PC as a remote name and local path. Any failure, a
    // folder that was not created or a short write, returns false before a connection opens.
    bool start(const std::vector<Upload>& files) {
        if (!folder.isValid())
            return false;
        for (const Upload& file : files) {
            const QString path = folder.filePath(QString::number(pc.uploads.size()));
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size())
                return false;
            pc.uploads.emplace_back(file.remoteName, path.toStdString());
        }
        pc.SetRobotAddress("127.0.0.1");
        std::uint16_t port = 0;
        if (pc.OpenConnection("127.0.0.1", port) != 0)
            return false;
        robotControl = new QTcpSocket(&owner);
        // The peer is built only once the socket is connected, so it starts on a live connection.
        // It is a child of owner, as the socket is.
        QObject::connect(robotControl, &QTcpSocket::connected, &owner, [this] {
            peer = new TestRobotFileTransfer(script, record, robotControl, &owner);
        });
        robotControl->connectToHost(QHostAddress::LocalHost, port);
        return true;
    }

    FileTransferScript script;
    FileTransferRecord record;
    QTemporaryDir folder;
    PcTransfer pc;
    // owner is declared after script and record, so its children are destroyed before those.
    QObject owner;
    QTcpSocket* robotControl = nullptr;
    TestRobotFileTransfer* peer = nullptr;
};

// Worked value: byte 251 is (1757 + 1) & 0xFF = 222. The i / 251 term breaks the 256-byte period
// that i * 7 alone would have.
QByteArray counting(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// An empty file and one of 65537 bytes, so both a zero-length upload and one just past 64 KiB are
// checked.
const std::vector<Upload> TwoFiles = {{"SO_NETMWC/VRN-5.MWC", QByteArray()},
                                      {"SO_NETMOTION/NETMTN.VDA", counting(65537)}};

bool portLine(const std::string& line) {
    // This is a prefix test (rfind at position 0); the data port is chosen at run time, so only
    // the address part is fixed.
    return line.rfind("PORT 127,0,0,1,", 0) == 0;
}

} // namespace

class KxftpLoopbackTest : public QObject {
    Q_OBJECT
private slots:
    void aWholeSessionUploadsEachFileByteForByte_data() {
        QTest::addColumn<bool>("early150");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("multiLine");
        QTest::addColumn<bool>("crCr");
        QTest::newRow("150First") << true << false << false << false;
        QTest::newRow("dataFirst") << false << false << false << false;
        QTest::newRow("mergedReplies") << true << true << false << false;
        QTest::newRow("multiLineGreeting") << true << false << true << false;
        QTest::newRow("passwordAfterCrCr") << false << false << false << true;
    }

    void aWholeSessionUploadsEachFileByteForByte() {
        QFETCH(bool, early150);
        QFETCH(bool, merge);
        QFETCH(bool, multiLine);
        QFETCH(bool, crCr);
        FileTransferScript script;
        script.early150 = early150;
        script.mergeReplies = merge;
        script.multiLineGreeting = multiLine;
        script.passwordCrCr = crCr;
        Loop loop(script);
        QVERIFY(loop.start(TwoFiles));
        // The session ends on its own after the last upload, so OnLogOff as the last call marks
        // the end.
        QTRY_VERIFY_WITH_TIMEOUT(!loop.pc.calls.empty() && loop.pc.calls.back().name == "OnLogOff",
                                 5000);
        QVERIFY(loop.pc.calls == (std::vector<Call>{{"OnOpenConnection", 0},
                                                    {"OnLogOn", 0},
                                                    {"OnSendFile", 0, 0},
                                                    {"OnSendFile", 0, 65537},
                                                    {"OnLogOff", 0}}));
        const std::vector<std::string>& t = loop.record.transcript;
        // Eight lines: USER, PASS, one TYPE, two PORT/STOR pairs, QUIT.
        QCOMPARE(t.size(), std::size_t{8});
        QCOMPARE(t[0], std::string("USER ZEDRUVWAGHomble"));
        QCOMPARE(t[1], std::string("PASS ZEDRUVWAGHomble"));
        QCOMPARE(t[2], std::string("TYPE I"));
        QVERIFY(portLine(t[3]));
        QCOMPARE(t[4], std::string("STOR SO_NETMWC/VRN-5.MWC"));
        QVERIFY(portLine(t[5]));
        QCOMPARE(t[6], std::string("STOR SO_NETMOTION/NETMTN.VDA"));
        QCOMPARE(t[7], std::string("QUIT"));
        QVERIFY(loop.record.portWasPc);
        QCOMPARE(loop.record.files.size(), std::size_t{2});
        QVERIFY(loop.record.files[0].bytes.empty());
        const QByteArray expected = counting(65537);
        QVERIFY(loop.record.files[1].bytes == Bytes(expected.begin(), expected.end()));
        // One accept shows the listener took only the robot's control connection.
        QCOMPARE(loop.pc.accepts, 1);
    }

    void a125ReplyStartsTheDataAsA150Does() {
        FileTransferScript script;
        script.reply125 = true;
        Loop loop(script);
        QVERIFY(loop.start(TwoFiles));
        QTRY_VERIFY_WITH_TIMEOUT(!loop.pc.calls.empty() && loop.pc.calls.back().name == "OnLogOff",
                                 5000);
        // calls[3] is the second file's OnSendFile, the one whose 65537 bytes travel after the
        // 125.
        QVERIFY(loop.pc.calls[3] == (Call{"OnSendFile", 0, 65537}));
        const QByteArray expected = counting(65537);
        QVERIFY(loop.record.files.at(1).bytes == Bytes(expected.begin(), expected.end()));
    }

    void aRefusedStoreReachesOnSendFileWithItsCode_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("readOnly") << 550;
        QTest::newRow("noRoom452") << 452;
        QTest::newRow("noRoom552") << 552;
        QTest::newRow("serviceGone") << 421;
    }

    void aRefusedStoreReachesOnSendFileWithItsCode() {
        QFETCH(int, code);
        FileTransferScript script;
        script.storeRefusal = code;
        Loop loop(script);
        QVERIFY(loop.start({{"SO_NETLED/NETLED.VDA", counting(1000)}}));
        // Three calls are OnOpenConnection, OnLogOn and the refused store.
        QTRY_COMPARE_WITH_TIMEOUT(loop.pc.calls.size(), std::size_t{3}, 5000);
        QVERIFY(loop.pc.calls[2] == (Call{"OnSendFile", code}));
    }

    void theTimeLimitEndsAStepTheRobotLeavesUnanswered_data() {
        QTest::addColumn<QString>("silentAt");
        QTest::addColumn<QString>("callback");
        QTest::newRow("greeting") << "greeting"
                                  << "OnOpenConnection";
        QTest::newRow("user") << "USER"
                              << "OnLogOn";
        QTest::newRow("password") << "PASS"
                                  << "OnLogOn";
        QTest::newRow("type") << "TYPE"
                              << "OnSendFile";
        QTest::newRow("port") << "PORT"
                              << "OnSendFile";
        QTest::newRow("store") << "STOR"
                               << "OnSendFile";
        // After QUIT the session's end, whatever it is, comes through OnLogOff.
        QTest::newRow("quit") << "QUIT"
                              << "OnLogOff";
    }

    void theTimeLimitEndsAStepTheRobotLeavesUnanswered() {
        QFETCH(QString, silentAt);
        QFETCH(QString, callback);
        FileTransferScript script;
        script.silentAt = silentAt.toStdString();
        Loop loop(script);
        // Long enough that no answered step runs out on a loaded machine.
        loop.pc.timeLimitMs = 1000;
        QVERIFY(loop.start(TwoFiles));
        // The first non-zero code marks the step that ran out, and it must be reported through the
        // callback owning that step.
        QTRY_VERIFY_WITH_TIMEOUT(!loop.pc.calls.empty() && loop.pc.calls.back().code != 0, 5000);
        QVERIFY(loop.pc.calls.back() == (Call{callback.toStdString(), kxftp::TimedOut}));
        // Nothing more comes of the step that ran out.
        const std::size_t calls = loop.pc.calls.size();
        // 300 ms covers any late report of the same step.
        QTest::qWait(300);
        QCOMPARE(loop.pc.calls.size(), calls);
    }

    void strayRepliesDoNotHoldOffTheTimeLimit_data() {
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("everyMs");
        QTest::addColumn<QString>("callback");
        // Every 150 ms, well inside the limit: each would restart it if it counted. The limit
        // leaves the steps the robot answers time enough on a loaded machine.
        QTest::newRow("bytesWithoutALineEnd") << "USER"
                                              << "x" << 150 << "OnLogOn";
        QTest::newRow("aLineWithoutACode") << "USER"
                                           << "hello\r\n"
                                           << 150 << "OnLogOn";
        QTest::newRow("aPassedOverCode") << "USER"
                                         << "202 noted\r\n"
                                         << 150 << "OnLogOn";
        QTest::newRow("strayBeforeTheGreeting") << "greeting"
                                                << "hello\r\n"
                                                << 150 << "OnOpenConnection";
        QTest::newRow("strayAfterStore") << "STOR"
                                         << "202 noted\r\n"
                                         << 150 << "OnSendFile";
        // Once, then silence: the step is still unanswered.
        QTest::newRow("aLineWithoutACodeOnce") << "USER"
                                               << "hello\r\n"
                                               << 0 << "OnLogOn";
        QTest::newRow("aNotedReplyOnce") << "USER"
                                         << "202 noted\r\n"
                                         << 0 << "OnLogOn";
        QTest::newRow("anAccountRequestOnce") << "PASS"
                                              << "332 need account\r\n"
                                              << 0 << "OnLogOn";
    }

    void strayRepliesDoNotHoldOffTheTimeLimit() {
        QFETCH(QString, at);
        QFETCH(QString, text);
        QFETCH(int, everyMs);
        QFETCH(QString, callback);
        FileTransferScript script;
        script.strayAt = at.toStdString();
        script.strayText = text.toStdString();
        script.strayEveryMs = everyMs;
        Loop loop(script);
        loop.pc.timeLimitMs = 1000;
        QVERIFY(loop.start(TwoFiles));
        // The longer 8000 ms wait allows for strays arriving before the limit takes effect.
        QTRY_VERIFY_WITH_TIMEOUT(!loop.pc.calls.empty() && loop.pc.calls.back().code != 0, 8000);
        QVERIFY(loop.pc.calls.back() == (Call{callback.toStdString(), kxftp::TimedOut}));
        // The stray lines go on; nothing more comes of the step that ran out.
        const std::size_t calls = loop.pc.calls.size();
        // 900 ms spans several further strays at 150 ms.
        QTest::qWait(900);
        QCOMPARE(loop.pc.calls.size(), calls);
    }

    void aQuitDuringAnUploadIsTimedAfterTheUploadsReply() {
        // The robot confirms the upload once QUIT has come, and never answers QUIT itself.
        FileTransferScript script;
        script.storeReplyAtQuit = true;
        script.silentAt = "QUIT";
        Loop loop(script);
        loop.pc.timeLimitMs = 1000;
        loop.pc.logOffWhenDone = false;
        QVERIFY(loop.start({{"SO_NETLED/NETLED.VDA", counting(1000)}}));
        // Five transcript lines end with STOR; logOffWhenDone is false, so the test sends QUIT
        // itself below.
        QTRY_VERIFY_WITH_TIMEOUT(loop.record.transcript.size() == 5, 5000);
        QCOMPARE(loop.record.transcript[4], std::string("STOR SO_NETLED/NETLED.VDA"));
        QCOMPARE(loop.pc.session->LogOff(), 0);
        // After QUIT the end of the session is its only report: here the time limit.
        QTRY_COMPARE_WITH_TIMEOUT(loop.pc.calls.size(), std::size_t{3}, 8000);
        // The held 226 is not reported and QUIT gets no answer, so the time limit is the only
        // report after OnLogOn.
        QVERIFY(loop.pc.calls == (std::vector<Call>{{"OnOpenConnection", 0},
                                                    {"OnLogOn", 0},
                                                    {"OnLogOff", kxftp::TimedOut}}));
        QTRY_VERIFY_WITH_TIMEOUT(loop.record.closedByPc, 5000);
        // The data connection still carried all 1000 bytes.
        QCOMPARE(loop.record.files.at(0).size, std::uint64_t{1000});
        QTest::qWait(900);
        QCOMPARE(loop.pc.calls.size(), std::size_t{3});
    }

    void aQuitDuringAnUploadEndsWithItsReply() {
        FileTransferScript script;
        script.storeReplyAtQuit = true;
        Loop loop(script);
        loop.pc.timeLimitMs = 1000;
        loop.pc.logOffWhenDone = false;
        QVERIFY(loop.start({{"SO_NETLED/NETLED.VDA", counting(1000)}}));
        QTRY_VERIFY_WITH_TIMEOUT(loop.record.transcript.size() == 5, 5000);
        QCOMPARE(loop.pc.session->LogOff(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(loop.pc.calls.size(), std::size_t{3}, 8000);
        // The 226 that came after QUIT is silent, and the 221 ends the session with 0.
        QVERIFY(loop.pc.calls.back() == (Call{"OnLogOff", 0}));
        QTest::qWait(900);
        QCOMPARE(loop.pc.calls.size(), std::size_t{3});
    }

    void aQuitAnsweredOutOfTurnStillEndsAtTheTimeLimitOnce_data() {
        QTest::addColumn<QString>("holdAt");    // the command whose reply waits for QUIT
        QTest::addColumn<QString>("quitReply"); // all QUIT gets, "" nothing
        QTest::addColumn<bool>("uploaded");     // the upload was done before QUIT
        QTest::newRow("stillLoggedOn") << ""
                                       << "230 still logged on\r\n"
                                       << true;
        QTest::newRow("aSecond200MidUpload") << "TYPE"
                                             << "200 ok\r\n"
                                             << false;
        QTest::newRow("nothing") << ""
                                 << "" << true;
    }

    void aQuitAnsweredOutOfTurnStillEndsAtTheTimeLimitOnce() {
        QFETCH(QString, holdAt);
        QFETCH(QString, quitReply);
        QFETCH(bool, uploaded);
        FileTransferScript script;
        script.holdReplyAt = holdAt.toStdString();
        // An empty quitReply makes the robot silent at QUIT; otherwise that text is its only
        // answer to QUIT.
        if (quitReply.isEmpty()) {
            script.silentAt = "QUIT";
        } else {
            script.strayAt = "QUIT";
            script.strayText = quitReply.toStdString();
        }
        Loop loop(script);
        loop.pc.timeLimitMs = 1000;
        loop.pc.logOffWhenDone = false;
        QVERIFY(loop.start({{"SO_NETLED/NETLED.VDA", counting(1000)}}));
        const std::vector<std::string>& t = loop.record.transcript;
        // With the upload done, the third call is its OnSendFile; otherwise the wait lasts until
        // the held command is the last line sent.
        if (uploaded)
            QTRY_COMPARE_WITH_TIMEOUT(loop.pc.calls.size(), std::size_t{3}, 5000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!t.empty() && t.back().rfind(holdAt.toStdString(), 0) == 0,
                                     5000);
        // The calls up to QUIT are kept, so exactly one TimedOut OnLogOff may be added.
        std::vector<Call> expected = loop.pc.calls;
        QCOMPARE(loop.pc.session->LogOff(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!loop.pc.calls.empty() && loop.pc.calls.back().name == "OnLogOff",
                                 8000);
        expected.push_back({"OnLogOff", kxftp::TimedOut});
        QVERIFY(loop.pc.calls == expected);
        QTRY_VERIFY_WITH_TIMEOUT(loop.record.closedByPc, 5000);
        // Past another limit: nothing more was sent or reported.
        QTest::qWait(1200);
        QVERIFY(loop.pc.calls == expected);
        QCOMPARE(t.back(), std::string("QUIT"));
        QCOMPARE(std::count(t.begin(), t.end(), "QUIT"), 1);
    }

    void theRobotClosingBothConnectionsMidUploadIsReportedOnce() {
        FileTransferScript script;
        script.closeBothMidUpload = true;
        Loop loop(script);
        loop.pc.timeLimitMs = 1000;
        // 4 << 20 is 4194304 bytes, large enough that the robot's close lands while the upload is
        // still running.
        QVERIFY(loop.start({{"SO_NETMOTION/NETMTN.VDA", counting(4 << 20)}}));
        QTRY_COMPARE_WITH_TIMEOUT(loop.pc.closes, 1, 8000);
        // Past the time limit and past the robot's own close of the data connection.
        QTest::qWait(2500);
        // OnClose is the only report after OnLogOn: neither OnSendFile nor a timeout follows the
        // close.
        QVERIFY(loop.pc.calls ==
                (std::vector<Call>{{"OnOpenConnection", 0}, {"OnLogOn", 0}, {"OnClose", 0}}));
    }

    void aWrongLogonIsRefusedWith530() {
        FileTransferScript script;
        script.logon = "someone else";
        Loop loop(script);
        QVERIFY(loop.start(TwoFiles));
        QTRY_COMPARE_WITH_TIMEOUT(loop.pc.calls.size(), std::size_t{2}, 5000);
        QVERIFY(loop.pc.calls[1] == (Call{"OnLogOn", 530}));
    }

    void anAbortedTransferReports426() {
        FileTransferScript script;
        script.storeReply = 426;
        Loop loop(script);
        QVERIFY(loop.start({{"SO_NETLED/NETLED.VDA", counting(1000)}}));
        QTRY_COMPARE_WITH_TIMEOUT(loop.pc.calls.size(), std::size_t{3}, 5000);
        QVERIFY(loop.pc.calls[2] == (Call{"OnSendFile", 426}));
    }

    void anIntruderOnTheDataPortIsClosedAndTheUploadCompletes() {
        FileTransferScript script;
        script.dataIntruder = true;
        Loop loop(script);
        QVERIFY(loop.start(TwoFiles));
        QTRY_VERIFY_WITH_TIMEOUT(!loop.pc.calls.empty() && loop.pc.calls.back().name == "OnLogOff",
                                 8000);
        // The peer reports two intruders closed across the two uploads, and the second file still
        // arrives whole.
        QCOMPARE(loop.record.dataIntrudersClosed, 2);
        QCOMPARE(loop.record.files[1].bytes.size(), std::size_t{65537});
    }

    void aSecondSessionIsRefusedWhileOneIsOpen() {
        // A refused logon keeps the first session open.
        FileTransferScript script;
        script.logon = "someone else";
        Loop loop(script);
        QVERIFY(loop.start({}));
        QTRY_COMPARE_WITH_TIMEOUT(loop.pc.calls.size(), std::size_t{2}, 5000);
        QTcpSocket second;
        bool closed = false;
        QObject::connect(&second, &QTcpSocket::disconnected, [&] { closed = true; });
        // The second connection goes to the PC's listener while the first session stays open, and
        // the PC closes it without a second accept.
        second.connectToHost(QHostAddress::LocalHost, loop.pc.ListeningPort());
        QTRY_VERIFY_WITH_TIMEOUT(closed, 5000);
        QCOMPARE(loop.pc.accepts, 1);
    }

    void theRobotClosingAtEachStepReachesOnClose_data() {
        QTest::addColumn<QString>("closeAt");
        QTest::addColumn<int>("callsBefore");
        QTest::newRow("greeting") << "greeting" << 0;
        QTest::newRow("user") << "USER" << 1;
        QTest::newRow("password") << "PASS" << 1;
        QTest::newRow("type") << "TYPE" << 2;
        QTest::newRow("port") << "PORT" << 2;
        QTest::newRow("store") << "STOR" << 2;
    }

    void theRobotClosingAtEachStepReachesOnClose() {
        QFETCH(QString, closeAt);
        QFETCH(int, callsBefore);
        FileTransferScript script;
        script.closeAt = closeAt.toStdString();
        Loop loop(script);
        QVERIFY(loop.start(TwoFiles));
        QTRY_COMPARE_WITH_TIMEOUT(loop.pc.closes, 1, 5000);
        // Worked count: closing at PORT leaves OnOpenConnection and OnLogOn before it, so 2 + 1
        // calls.
        QCOMPARE(loop.pc.calls.size(), std::size_t(callsBefore + 1));
        QCOMPARE(loop.pc.calls.back().name, std::string("OnClose"));
    }

    void aFileThatCannotBeOpenedOrABadRemoteNameSendsNothing() {
        Loop loop;
        QVERIFY(loop.start({}));
        // With no files queued, the session settles at three calls and three transcript lines
        // before SendFile is tried.
        QTRY_COMPARE_WITH_TIMEOUT(loop.pc.calls.size(), std::size_t{3}, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(loop.record.transcript.size() == 3, 5000);
        PcSession& session = *loop.pc.session;
        // Neither SendFile refusal reaches the wire: a missing file gives CannotOpen, as do a
        // device and a fifo.
        QCOMPARE(session.SendFile("SO_NETMWC/VRN-5.MWC", "/nonexistent/VRN-5.MWC"),
                 kxftp::CannotOpen);
        // Content files are regular files: a device or a fifo is refused at once.
        QCOMPARE(session.SendFile("SO_NETMWC/VRN-5.MWC", "/dev/zero"), kxftp::CannotOpen);
        QTemporaryDir folder;
        const std::string fifo = (folder.path() + "/VRN-5.MWC").toStdString();
        QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
        QCOMPARE(session.SendFile("SO_NETMWC/VRN-5.MWC", fifo), kxftp::CannotOpen);
        // A CRLF in the remote name, or 128 bytes against the 127-byte limit, gives BadArgument.
        QCOMPARE(session.SendFile("SO_NETMWC/A\r\nDELE B", "/dev/null"), kxftp::BadArgument);
        QCOMPARE(session.SendFile(std::string(128, 'n'), "/dev/null"), kxftp::BadArgument);
        // After a short wait the transcript is unchanged, so nothing from these calls reached the
        // robot.
        QTest::qWait(50);
        QCOMPARE(loop.record.transcript.size(), std::size_t{3});
    }
};

// A main without a GUI runs the slots in declaration order; since the Q_OBJECT class is declared
// in this .cpp, its moc output is included below.
QTEST_GUILESS_MAIN(KxftpLoopbackTest)
#include "kxftp_loopback_test.moc"
