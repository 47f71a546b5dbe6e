// The robot session against the test robot over loopback: Connect, the status texts in order,
// Send Files with its transcript and bytes, FILE_UPDATE and Execute, Disconnect, the failures
// that hand "Connect" back, and no secret in anything a user or a test log sees.
#include "link/LinkSecrets.h"
#include "link/RobotSession.h"
#include "link/WireBytes.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/RecordingSessionHost.h"
#include "support/TestRobot.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every Qt log message of the whole run, collected by keepOutput and scanned in cleanupTestCase.
std::vector<std::string> TestOutput;
// What every run showed and logged, scanned for the secrets at the end.
std::vector<std::string> Seen;

// Keeps only the text; the type and context are dropped.
void keepOutput(QtMsgType, const QMessageLogContext&, const QString& text) {
    TestOutput.push_back(text.toStdString());
}

// A pattern that does not repeat every 256 bytes: byte 1 is 13, while byte 257 is (3341 + 1) &
// 0xFF = 14. So a shifted or truncated upload fails the byte comparison.
QByteArray counting(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 13 + i / 257) & 0xFF);
    return bytes;
}

// A robot that connects back for version, file transfer and command, the three services a full
// login opens.
RobotScript fullRobot() {
    RobotScript script;
    script.connectBack = {VersionServiceID, FileTransferServiceID, CommandServiceID};
    return script;
}

// One run of the session. robotSession is declared after host, settings and prompter because it is
// built on them, and the destructor's body reads prompter and host before any member is destroyed.
struct Loop {
    explicit Loop(RobotScript script = fullRobot()) : robot(std::move(script)) {
        // Sets a 5-second connect limit; aRobotThatNeverConnectsBackTimesOut shortens it.
        robotSession.setConnectTimeLimit(5000);
    }
    // Adds this run's texts to Seen, so cleanupTestCase also checks runs whose test returned
    // early.
    ~Loop() {
        const std::vector<std::string> all = everything();
        Seen.insert(Seen.end(), all.begin(), all.end());
    }
    // Listens the first time; every call presses Connect.
    bool connect() {
        // A port of 0 marks a robot that is not yet listening; if listening fails, the button is
        // not pressed.
        if (robot.port() == 0 && !robot.listen())
            return false;
        // Points the session at the port the robot listens on before pressing Connect.
        robotSession.setServiceManagerPort(robot.port());
        robotSession.OnConnectButton();
        return true;
    }
    // A file in the scratch folder, as a Send choice.
    bool choose(session::Upload upload, const QByteArray& bytes) {
        // The file takes the upload's local name, which is the name remoteName keeps for STOR.
        const QString path = folder.filePath(session::Uploads[upload].localName);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return false;
        // Marks the upload as chosen, with its path, as the host reports it to the session.
        host.choices[upload] = {true, path.toStdString()};
        return true;
    }
    // A file of `size` bytes chosen for the upload, Connect pressed, and the robot logged on.
    bool loggedOnWith(session::Upload upload, int size) {
        // Short-circuits, so without the file or a listening robot no Connect is pressed. Logged
        // on means connected with Send Files enabled within 5 seconds.
        return choose(upload, counting(size)) && connect() &&
               QTest::qWaitFor(
                   [this] { return robotSession.connected() && robotSession.sendFilesEnabled(); },
                   5000);
    }
    // True when any message box showed exactly this text.
    bool messaged(const std::string& text) const {
        const std::vector<std::string> texts = prompter.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The texts of the message boxes, one a line.
    std::string shown() const {
        std::string all;
        for (const std::string& text : prompter.texts())
            all += text + "\n";
        return all;
    }
    // Every text this run showed or logged, and the test output.
    std::vector<std::string> everything() const {
        // Collects the message boxes, the host's log and its status texts.
        std::vector<std::string> all = prompter.texts();
        all.push_back(host.log);
        all.insert(all.end(), host.statuses.begin(), host.statuses.end());
        return all;
    }

    TestRobot robot;
    MemorySettings settings;
    RecordingPrompter prompter;
    RecordingSessionHost host;
    RobotSession robotSession{host, settings, prompter};
    QTemporaryDir folder;
};

std::uint32_t commandValue(const Bytes& command) {
    // The command value is the u32 after the 8-byte header and 16 more bytes, at offset 24.
    return wire::getU32(command.data() + 8 + 16);
}
std::uint16_t commandSerial(const Bytes& command) {
    // The serial is the first u16 of the body, at offset 8.
    return wire::getU16(command.data() + 8);
}

// Fails on any text that contains the default logon text or the owner password, and prints that
// text.
void expectNoSecret(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        QVERIFY2(text.find(linksecrets::DefaultLogonText) == std::string::npos, text.c_str());
        QVERIFY2(text.find(linksecrets::DefaultOwnerPassword) == std::string::npos, text.c_str());
    }
}

} // namespace

class RobotSessionTest : public QObject {
    Q_OBJECT
private slots:
    // From here on, all Qt log output is captured into TestOutput.
    void initTestCase() { qInstallMessageHandler(keepOutput); }

    void cleanupTestCase() {
        // A non-empty Seen shows that the Loop destructors ran. Then the shown texts and the log
        // are checked, and the default handler is restored.
        QVERIFY(!Seen.empty());
        expectNoSecret(Seen);
        expectNoSecret(TestOutput);
        qInstallMessageHandler(nullptr);
    }

    void aWholeSessionConnectsSendsExecutesAndDisconnects() {
        Loop loop;
        QVERIFY(loop.choose(session::ContentFile, QByteArray()));
        // An empty content file and a 65537-byte archive, one byte past 64 KiB, give an upload of
        // each extreme.
        QVERIFY(loop.choose(session::MotionArchive, counting(65537)));
        QVERIFY(loop.connect());
        RobotSession& s = loop.robotSession;
        // Connect is disabled while the connection is being made, and comes back as Disconnect
        // once logged on.
        QVERIFY(!s.connectEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(s.connected() && s.sendFilesEnabled(), 5000);
        // Four statuses in this order, the robot's loopback address among them.
        QVERIFY(loop.host.statuses ==
                (std::vector<std::string>{"Connected", "Authorized", "127.0.0.1", "Logged On"}));
        QCOMPARE(s.connectCaption(), std::string("Disconnect"));
        QVERIFY(s.connectEnabled());
        // The robot is told version, file transfer and command, in that order.
        QCOMPARE(loop.robot.record.opened.size(), std::size_t{3});
        QVERIFY(loop.robot.record.opened[0].id == VersionServiceID);
        QVERIFY(loop.robot.record.opened[1].id == FileTransferServiceID);
        QVERIFY(loop.robot.record.opened[2].id == CommandServiceID);
        QTRY_VERIFY_WITH_TIMEOUT(s.executeEnabled(), 5000);

        s.OnSendFilesButton();
        QVERIFY(!s.sendFilesEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(s.sendFilesEnabled(), 5000);
        // Each upload adds its log text, and done. ends a send that completed.
        QCOMPARE(loop.host.log, std::string("Sending\r\nMWC...\r\nMotion... \r\ndone."));
        const std::vector<std::string>& t = loop.robot.record.files.transcript;
        QCOMPARE(t.size(), std::size_t{7});
        QCOMPARE(t[0], std::string("USER ZEDRUVWAGHomble"));
        QCOMPARE(t[1], std::string("PASS ZEDRUVWAGHomble"));
        QCOMPARE(t[2], std::string("TYPE I"));
        // PORT carries the loopback address, followed by the data port, which varies from run to
        // run.
        QVERIFY(t[3].rfind("PORT 127,0,0,1,", 0) == 0);
        QCOMPARE(t[4], std::string("STOR SO_NETMWC/VRN-5.MWC"));
        QVERIFY(t[5].rfind("PORT 127,0,0,1,", 0) == 0);
        QCOMPARE(t[6], std::string("STOR SO_NETMOTION/NETMTN.VDA"));
        const auto& files = loop.robot.record.files.files;
        QCOMPARE(files.size(), std::size_t{2});
        // The empty content file is stored with no bytes, and the motion archive arrives byte for
        // byte.
        QVERIFY(files[0].bytes.empty());
        const QByteArray motion = counting(65537);
        QVERIFY(files[1].bytes == Bytes(motion.begin(), motion.end()));

        // FILE_UPDATE follows the last upload; Execute of E_STOP carries the next serial.
        QTRY_COMPARE_WITH_TIMEOUT(loop.robot.record.commands.size(), std::size_t{1}, 5000);
        QCOMPARE(commandValue(loop.robot.record.commands[0]), 0xFFF10000u);
        QCOMPARE(commandSerial(loop.robot.record.commands[0]), std::uint16_t{0});
        QTRY_VERIFY_WITH_TIMEOUT(s.executeEnabled(), 5000);
        s.OnExecuteButton(2, "");
        // The press disables Execute at once.
        QVERIFY(!s.executeEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(loop.robot.record.commands.size(), std::size_t{2}, 5000);
        QCOMPARE(commandValue(loop.robot.record.commands[1]), 0xFFFEFFFFu);
        QCOMPARE(commandSerial(loop.robot.record.commands[1]), std::uint16_t{1});

        // Disconnect makes connected() false at once, and the file transfer ends with QUIT.
        s.OnConnectButton();
        QVERIFY(!s.connected());
        QTRY_VERIFY_WITH_TIMEOUT(t.size() == 8, 5000);
        QCOMPARE(t[7], std::string("QUIT"));
        QTRY_COMPARE_WITH_TIMEOUT(loop.host.statuses.back(), std::string("Logged Off"), 5000);
        QVERIFY(std::find(loop.host.statuses.begin(), loop.host.statuses.end(), "Disconnected") !=
                loop.host.statuses.end());
        QVERIFY(s.connectEnabled());
        QCOMPARE(s.connectCaption(), std::string("Connect"));
        // A short wait lets any late message box appear before the test requires that there are
        // none.
        QTest::qWait(50);
        QVERIFY(loop.prompter.entries.empty());
        expectNoSecret(loop.everything());
    }

    void anAbortedUploadShowsBothMessagesAndLogsOff() {
        RobotScript script = fullRobot();
        // The robot answers the store with 426.
        script.files.storeReply = 426;
        Loop loop(script);
        QVERIFY(loop.choose(session::LedArchive, counting(1000)));
        QVERIFY(loop.connect());
        RobotSession& s = loop.robotSession;
        QTRY_VERIFY_WITH_TIMEOUT(s.connected() && s.sendFilesEnabled(), 5000);
        s.OnSendFilesButton();
        // The 426 brings two message boxes: the callback error with the Stop icon, and the
        // explanation. The log stops after the LED line, with no done.
        QTRY_COMPARE_WITH_TIMEOUT(loop.prompter.entries.size(), std::size_t{2}, 5000);
        QVERIFY(
            loop.prompter.entries[0] ==
            (RecordingPrompter::Entry{RecordingPrompter::Entry::Message,
                                      "KXFTP: SendFile callback error[426]", MessageIcon::Stop}));
        QCOMPARE(loop.prompter.entries[1].text,
                 std::string("426: TransferAborted. Please check MaxFileSize in KXFTP.CFG"));
        QCOMPARE(loop.host.statuses.back(), std::string("Logged Off"));
        QCOMPARE(loop.host.log, std::string("Sending\r\nLed...\r\n"));
        QVERIFY(!s.sendFilesEnabled());
        // The command session is still up: whatever its caption, the button disconnects.
        QVERIFY(s.connected());
        QCOMPARE(s.connectCaption(), std::string("Connect"));
        // Counts the login frames so far, to show that the later press logs on no more.
        const std::size_t logins = loop.robot.record.tags.size();
        const std::size_t statuses = loop.host.statuses.size();
        // The press disconnects at once, so Disconnected is the next status.
        s.OnConnectButton();
        QVERIFY(!s.connected());
        QCOMPARE(loop.host.statuses.at(statuses), std::string("Disconnected"));
        QTest::qWait(50);
        QCOMPARE(loop.robot.record.tags.size(), logins);
        expectNoSecret(loop.everything());
    }

    void aRefusedOwnerPasswordHandsConnectBack() {
        RobotScript script = fullRobot();
        // A refused login hands Connect back, ends with Disconnected and leads to no lookup.
        script.loginResult = 3;
        Loop loop(script);
        QVERIFY(loop.connect());
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged("OwnerID or Password are invalid."), 5000);
        QVERIFY(loop.robotSession.connectEnabled());
        QVERIFY(!loop.robotSession.connected());
        QCOMPARE(loop.host.statuses.back(), std::string("Disconnected"));
        QVERIFY(loop.robot.record.lookedUp.empty());
        expectNoSecret(loop.everything());
    }

    void noRobotAddressIsAConnectFailure_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("default") << "0.0.0.0";
        QTest::newRow("unreadable") << "192.168.0";
    }

    void noRobotAddressIsAConnectFailure() {
        QFETCH(QString, address);
        Loop loop;
        loop.host.address = address.toStdString();
        QVERIFY(loop.connect());
        QVERIFY(loop.robotSession.connectEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged("OnConnectButton() OpenConnection error"), 2000);
        QTest::qWait(50);
        QVERIFY(loop.robot.record.tags.empty());
    }

    void aRobotThatNeverConnectsBackTimesOut() {
        RobotScript script = fullRobot();
        script.connectBack = {};
        Loop loop(script);
        // With no connect-back, the 300 ms limit ends the attempt with TooLateMessage.
        loop.robotSession.setConnectTimeLimit(300);
        QVERIFY(loop.connect());
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged(RobotSession::TooLateMessage), 5000);
        QVERIFY(loop.robotSession.connectEnabled());
        QCOMPARE(loop.host.statuses.back(), std::string("Disconnected"));
    }

    void anIntruderIsClosedWhileTheSessionCompletes() {
        RobotScript script = fullRobot();
        // With both intruder options set, the robot records three intruders closed on its side and
        // one on the data side, and the 3000-byte audio archive still arrives under its STOR.
        script.intruderFirst = true;
        script.files.dataIntruder = true;
        Loop loop(script);
        QVERIFY(loop.choose(session::SoundArchive, counting(3000)));
        QVERIFY(loop.connect());
        RobotSession& s = loop.robotSession;
        QTRY_VERIFY_WITH_TIMEOUT(s.connected() && s.sendFilesEnabled(), 10000);
        s.OnSendFilesButton();
        QTRY_VERIFY_WITH_TIMEOUT(s.sendFilesEnabled(), 8000);
        QCOMPARE(loop.robot.record.intrudersClosed, 3);
        QCOMPARE(loop.robot.record.files.dataIntrudersClosed, 1);
        QCOMPARE(loop.robot.record.files.files.at(0).size, std::uint64_t{3000});
        QCOMPARE(loop.robot.record.files.transcript.at(4),
                 std::string("STOR SO_NETAUDIO/NETAUDIO.VDA"));
    }

    void theRobotClosingDuringTheLoginHandsConnectBack_data() {
        QTest::addColumn<int>("closeAt");
        QTest::addColumn<QString>("text");
        // Each point at which the robot closes the login has its own message: after acceptance, at
        // the response, at the lookup and at the open.
        QTest::newRow("accepted") << int(RobotScript::CloseAt::Accepted) << "QSL CloseByRemote";
        QTest::newRow("response") << int(RobotScript::CloseAt::Response)
                                  << "Authentication failed anyway.";
        QTest::newRow("lookup") << int(RobotScript::CloseAt::Lookup) << "OnLookupNetService Error";
        QTest::newRow("open") << int(RobotScript::CloseAt::Open)
                              << "OnRequestNetService() callback error";
    }

    void theRobotClosingDuringTheLoginHandsConnectBack() {
        QFETCH(int, closeAt);
        QFETCH(QString, text);
        RobotScript script = fullRobot();
        script.closeAt = static_cast<RobotScript::CloseAt>(closeAt);
        Loop loop(script);
        QVERIFY(loop.connect());
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged(text.toStdString()), 5000);
        QVERIFY(loop.robotSession.connectEnabled());
        QVERIFY(!loop.robotSession.connected());
    }

    void theRobotClosingTheFileTransferAtEachStepLogsOff_data() {
        QTest::addColumn<QString>("closeAt");
        QTest::newRow("user") << "USER";
        QTest::newRow("type") << "TYPE";
        QTest::newRow("port") << "PORT";
        QTest::newRow("store") << "STOR";
    }

    void theRobotClosingTheFileTransferAtEachStepLogsOff() {
        QFETCH(QString, closeAt);
        RobotScript script = fullRobot();
        script.files.closeAt = closeAt.toStdString();
        Loop loop(script);
        QVERIFY(loop.choose(session::MotionArchive, counting(100)));
        QVERIFY(loop.connect());
        RobotSession& s = loop.robotSession;
        QTRY_VERIFY_WITH_TIMEOUT(s.connected(), 5000);
        // USER goes out at logon, so that row needs no Send Files; the other rows close during an
        // upload.
        if (closeAt != "USER") {
            QTRY_VERIFY_WITH_TIMEOUT(s.sendFilesEnabled(), 5000);
            s.OnSendFilesButton();
        }
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged("KXFTP closed by server"), 5000);
        QCOMPARE(loop.host.statuses.back(), std::string("Logged Off"));
        QVERIFY(s.connectEnabled());
        QVERIFY(!s.sendFilesEnabled());
    }

    void theRobotGoingAwayClosesEverySession() {
        Loop loop;
        QVERIFY(loop.connect());
        RobotSession& s = loop.robotSession;
        QTRY_VERIFY_WITH_TIMEOUT(s.connected() && s.sendFilesEnabled(), 5000);
        // Stopping the robot closes command, file transfer and login, each with its own message,
        // and leaves Execute disabled.
        loop.robot.stop();
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged("KAVTP COMMAND port closed by foreign host."), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged("KXFTP closed by server"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged("QSL CloseByRemote"), 5000);
        QVERIFY(!s.connected());
        QVERIFY(s.connectEnabled());
        QVERIFY(!s.executeEnabled());
    }

    void connectAndDisconnectRepeatedEndEachTimeLoggedOffWithoutAMessage() {
        Loop loop;
        RobotSession& s = loop.robotSession;
        for (int round = 1; round <= 20; ++round) {
            QVERIFY(loop.connect());
            QTRY_VERIFY_WITH_TIMEOUT(s.connected() && s.sendFilesEnabled(), 5000);
            // Some rounds give the robot time to settle, others disconnect at once.
            QTest::qWait(round % 4 * 5);
            s.OnConnectButton();
            QVERIFY(!s.connected());
            QTRY_COMPARE_WITH_TIMEOUT(loop.host.statuses.back(), std::string("Logged Off"), 5000);
            QVERIFY(s.connectEnabled());
            QCOMPARE(s.connectCaption(), std::string("Connect"));
        }
        QTest::qWait(50);
        QVERIFY2(loop.prompter.entries.empty(), loop.shown().c_str());
        // The robot counts one session and one QUIT per round.
        QCOMPARE(loop.robot.record.sessions, 20);
        QCOMPARE(std::count(loop.robot.record.files.transcript.begin(),
                            loop.robot.record.files.transcript.end(), "QUIT"),
                 20);
    }

    void theRobotClosingEveryConnectionAfterDisconnectShowsNothing() {
        // A robot that ends its sessions when the PC leaves the login, without answering QUIT.
        RobotScript script = fullRobot();
        script.closeAllWithLogin = true;
        script.files.silentAt = "QUIT";
        Loop loop(script);
        RobotSession& s = loop.robotSession;
        QVERIFY(loop.connect());
        QTRY_VERIFY_WITH_TIMEOUT(s.connected() && s.sendFilesEnabled(), 5000);
        // Disconnect, with the connections closing unanswered, must still end Logged Off without a
        // message.
        s.OnConnectButton();
        QTRY_COMPARE_WITH_TIMEOUT(loop.host.statuses.back(), std::string("Logged Off"), 5000);
        QTest::qWait(50);
        QVERIFY2(loop.prompter.entries.empty(), loop.shown().c_str());
        QVERIFY(s.connectEnabled());
    }

    void aDisconnectDuringAnUploadEndsAtTheTimeLimitWithoutAMessage() {
        // The robot confirms the upload only once QUIT has come, and never answers QUIT.
        RobotScript script = fullRobot();
        script.files.storeReplyAtQuit = true;
        script.files.silentAt = "QUIT";
        Loop loop(script);
        // The 1000 ms limit lets the unanswered QUIT end the session while the 100000-byte motion
        // archive is still being stored.
        loop.robotSession.setTransferTimeLimit(1000);
        QVERIFY(loop.choose(session::MotionArchive, counting(100000)));
        QVERIFY(loop.choose(session::LedArchive, counting(100)));
        QVERIFY(loop.connect());
        RobotSession& s = loop.robotSession;
        QTRY_VERIFY_WITH_TIMEOUT(s.connected() && s.sendFilesEnabled(), 5000);
        s.OnSendFilesButton();
        const std::vector<std::string>& t = loop.robot.record.files.transcript;
        // The five lines are USER, PASS, TYPE, PORT and the motion STOR.
        QTRY_VERIFY_WITH_TIMEOUT(t.size() == 5, 5000);
        s.OnConnectButton();
        QVERIFY(!s.connected());
        QTRY_COMPARE_WITH_TIMEOUT(loop.host.statuses.back(), std::string("Logged Off"), 5000);
        QTest::qWait(50);
        QVERIFY2(loop.prompter.entries.empty(), loop.shown().c_str());
        // The LED archive was not started, and the motion's end is no "done.".
        QCOMPARE(loop.host.log, std::string("Sending\r\nMotion...\r\n"));
        // QUIT is sent exactly once and is the last line.
        QCOMPARE(t.back(), std::string("QUIT"));
        QCOMPARE(std::count(t.begin(), t.end(), "QUIT"), 1);
        QVERIFY(!s.sendFilesEnabled());
        QVERIFY(s.connectEnabled());
        QCOMPARE(s.connectCaption(), std::string("Connect"));
    }

    void aDisconnectAnsweredOutOfTurnLogsOffOnceAtTheTimeLimit_data() {
        QTest::addColumn<QString>("holdAt");    // the command whose reply waits for QUIT
        QTest::addColumn<QString>("quitReply"); // all QUIT gets, "" nothing
        // A QUIT answered with 230, a stray 200 while a TYPE reply is held, or no answer at all.
        QTest::newRow("stillLoggedOn") << ""
                                       << "230 still logged on\r\n";
        QTest::newRow("aSecond200MidUpload") << "TYPE"
                                             << "200 ok\r\n";
        QTest::newRow("nothing") << ""
                                 << "";
    }

    void aDisconnectAnsweredOutOfTurnLogsOffOnceAtTheTimeLimit() {
        QFETCH(QString, holdAt);
        QFETCH(QString, quitReply);
        RobotScript script = fullRobot();
        script.files.holdReplyAt = holdAt.toStdString();
        // An empty reply leaves QUIT unanswered; otherwise quitReply is sent as a stray answer to
        // it.
        if (quitReply.isEmpty()) {
            script.files.silentAt = "QUIT";
        } else {
            script.files.strayAt = "QUIT";
            script.files.strayText = quitReply.toStdString();
        }
        Loop loop(script);
        loop.robotSession.setTransferTimeLimit(1000);
        QVERIFY(loop.loggedOnWith(session::MotionArchive, 100));
        RobotSession& s = loop.robotSession;
        const std::vector<std::string>& t = loop.robot.record.files.transcript;
        // A held reply needs an upload in progress, so the test waits until the last transcript
        // line starts with holdAt.
        if (!holdAt.isEmpty()) {
            s.OnSendFilesButton();
            QTRY_VERIFY_WITH_TIMEOUT(!t.empty() && t.back().rfind(holdAt.toStdString(), 0) == 0,
                                     5000);
        }
        // Statuses from before Disconnect are skipped when counting Logged Off.
        const auto disconnected = static_cast<std::ptrdiff_t>(loop.host.statuses.size());
        s.OnConnectButton();
        QTRY_COMPARE_WITH_TIMEOUT(loop.host.statuses.back(), std::string("Logged Off"), 8000);
        // Past another limit: the end was told once, and nothing went out after QUIT.
        QTest::qWait(1200);
        // Exactly one Logged Off follows the press, and it is still the last status 1200 ms later.
        QCOMPARE(std::count(loop.host.statuses.begin() + disconnected, loop.host.statuses.end(),
                            "Logged Off"),
                 1);
        QCOMPARE(loop.host.statuses.back(), std::string("Logged Off"));
        QVERIFY2(loop.prompter.entries.empty(), loop.shown().c_str());
        QCOMPARE(t.back(), std::string("QUIT"));
        QVERIFY(!s.sendFilesEnabled());
        QVERIFY(s.connectEnabled());
        QCOMPARE(s.connectCaption(), std::string("Connect"));
    }

    void sendFilesRightAfterDisconnectSendsNothingAndSaysSo() {
        RobotScript script = fullRobot();
        script.files.silentAt = "QUIT";
        Loop loop(script);
        loop.robotSession.setTransferTimeLimit(1000);
        QVERIFY(loop.loggedOnWith(session::MotionArchive, 100));
        RobotSession& s = loop.robotSession;
        const std::string log = loop.host.log;
        s.OnConnectButton();
        QVERIFY(!s.sendFilesEnabled());
        // Send Files pressed after Disconnect shows DisconnectingMessage with the Information
        // icon, stores nothing and adds nothing to the log.
        s.OnSendFilesButton();
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged(RobotSession::DisconnectingMessage), 2000);
        QVERIFY(loop.prompter.entries.front() ==
                (RecordingPrompter::Entry{RecordingPrompter::Entry::Message,
                                          RobotSession::DisconnectingMessage,
                                          MessageIcon::Information}));
        QTRY_COMPARE_WITH_TIMEOUT(loop.host.statuses.back(), std::string("Logged Off"), 8000);
        const std::vector<std::string>& t = loop.robot.record.files.transcript;
        // QUIT goes out once; the press sends no further command.
        QCOMPARE(t.back(), std::string("QUIT"));
        QCOMPARE(std::count(t.begin(), t.end(), "QUIT"), 1);
        QCOMPARE(loop.host.log, log);
        QCOMPARE(loop.prompter.entries.size(), std::size_t{1});
        QVERIFY(loop.robot.record.files.files.empty());
        QVERIFY(!s.sendFilesEnabled());
    }

    void theRobotClosingTheVersionSessionSaysSo() {
        RobotScript script = fullRobot();
        // Closing only the version session shows a single message, and command and file transfer
        // still log on.
        script.closeVersion = true;
        Loop loop(script);
        RobotSession& s = loop.robotSession;
        QVERIFY(loop.connect());
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged("KAVTP VERSION port closed by foreign host."), 5000);
        QTest::qWait(50);
        QCOMPARE(loop.prompter.texts(),
                 std::vector<std::string>{"KAVTP VERSION port closed by foreign host."});
        // The other services go on.
        QTRY_VERIFY_WITH_TIMEOUT(s.connected() && s.sendFilesEnabled(), 5000);
    }

    void aStoreTheRobotRefusesShowsItsCodeAndLogsOff() {
        RobotScript script = fullRobot();
        // The robot refuses the store with 550, which is shown with its code and logs the file
        // transfer off.
        script.files.storeRefusal = 550;
        Loop loop(script);
        QVERIFY(loop.choose(session::MotionArchive, counting(100)));
        QVERIFY(loop.connect());
        RobotSession& s = loop.robotSession;
        QTRY_VERIFY_WITH_TIMEOUT(s.connected() && s.sendFilesEnabled(), 5000);
        s.OnSendFilesButton();
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged("KXFTP: SendFile callback error[550]"), 5000);
        QCOMPARE(loop.host.statuses.back(), std::string("Logged Off"));
        QVERIFY(s.connectEnabled());
    }

    void anUnansweredStoreEndsAtTheTimeLimitAndTheUserCanConnectAgain() {
        RobotScript script = fullRobot();
        // An unanswered STOR ends at the 1000 ms limit with the Stop message and Logged Off.
        script.files.silentAt = "STOR";
        Loop loop(script);
        loop.robotSession.setTransferTimeLimit(1000);
        QVERIFY(loop.choose(session::MotionArchive, counting(100)));
        QVERIFY(loop.connect());
        RobotSession& s = loop.robotSession;
        QTRY_VERIFY_WITH_TIMEOUT(s.connected() && s.sendFilesEnabled(), 5000);
        s.OnSendFilesButton();
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged(RobotSession::TransferTimeLimitMessage), 5000);
        QVERIFY(
            loop.prompter.entries.back() ==
            (RecordingPrompter::Entry{RecordingPrompter::Entry::Message,
                                      RobotSession::TransferTimeLimitMessage, MessageIcon::Stop}));
        QCOMPARE(loop.host.statuses.back(), std::string("Logged Off"));
        QVERIFY(s.connectEnabled());
        // Connect ends what is left of the session; the next Connect logs on again.
        s.OnConnectButton();
        QVERIFY(!s.connected());
        QTRY_VERIFY_WITH_TIMEOUT(s.connectEnabled(), 5000);
        QVERIFY(loop.connect());
        QTRY_VERIFY_WITH_TIMEOUT(s.connected() && s.sendFilesEnabled(), 5000);
        // Two sessions on the robot: the second Connect logged on again.
        QCOMPARE(loop.robot.record.sessions, 2);
    }

    void executeReadsThePreviewIdStrictly() {
        Loop loop;
        QVERIFY(loop.connect());
        RobotSession& s = loop.robotSession;
        QTRY_VERIFY_WITH_TIMEOUT(s.executeEnabled(), 5000);
        // A preview id containing a letter shows BadMwcIdMessage, and index -1 shows Invalid
        // selection. Execute stays enabled and nothing is sent.
        s.OnExecuteButton(0, "12a");
        QVERIFY(s.executeEnabled());
        s.OnExecuteButton(-1, "");
        QVERIFY(s.executeEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(loop.prompter.entries.size(), std::size_t{2}, 2000);
        QCOMPARE(loop.prompter.entries[0].text, std::string(session::BadMwcIdMessage));
        QCOMPARE(loop.prompter.entries[1].text, std::string("Invalid selection"));
        QVERIFY(loop.robot.record.commands.empty());
        // A valid id goes out as the command value, 1234.
        s.OnExecuteButton(0, "1234");
        QTRY_COMPARE_WITH_TIMEOUT(loop.robot.record.commands.size(), std::size_t{1}, 5000);
        QCOMPARE(commandValue(loop.robot.record.commands[0]), 1234u);
    }

    void sendFilesWithNothingChosenSaysSo() {
        Loop loop;
        QVERIFY(loop.connect());
        RobotSession& s = loop.robotSession;
        QTRY_VERIFY_WITH_TIMEOUT(s.sendFilesEnabled(), 5000);
        // With no upload chosen, Send Files logs Sending, says No file to send and stays enabled.
        s.OnSendFilesButton();
        QVERIFY(s.sendFilesEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged("No file to send"), 2000);
        QCOMPARE(loop.host.log, std::string("Sending\r\n"));
    }

    void aContentPathWithoutAFolderIsRefused() {
        Loop loop;
        // A chosen content file with an empty path is refused before TYPE, so the transcript keeps
        // only the two lines sent at logon.
        loop.host.choices[session::ContentFile] = {true, ""};
        QVERIFY(loop.connect());
        RobotSession& s = loop.robotSession;
        QTRY_VERIFY_WITH_TIMEOUT(s.sendFilesEnabled(), 5000);
        s.OnSendFilesButton();
        QTRY_VERIFY_WITH_TIMEOUT(loop.messaged("Invalid mwc file name"), 2000);
        QVERIFY(!s.sendFilesEnabled());
        QTest::qWait(50);
        QCOMPARE(loop.robot.record.files.transcript.size(), std::size_t{2});
    }
};

// Runs the slots in declaration order under a QCoreApplication, whose event loop the waits drive.
QTEST_GUILESS_MAIN(RobotSessionTest)
#include "robot_session_test.moc"
