// The stand-in robot run as a program, as the README offers it: it serves one login after
// another and says what it saw when Ctrl+C or a TERM signal stops it, as when its time ends.
#include "link/CPoseCaptureDlg.h"
#include "link/RobotSession.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/RecordingSessionHost.h"

#include <QProcess>
#include <QTcpServer>
#include <QtTest>

#include <csignal>
#include <string>
#include <vector>

namespace {

// This test's own loopback address, its console on a free port: another checkout's run of it
// may be serving meanwhile.
const char* const Address = "127.0.59.1";

// Where a robot program serves, as it says so.
struct Serving {
    std::uint16_t port = 0; // its service manager's; 0 when it did not say
    std::uint16_t console = 0;
    qlonglong seconds = 0; // how long it says it runs
};

// Starts the program with its service manager and console on free ports.
Serving startRobot(QProcess& robot, const QString& seconds) {
    // Port 0 for both the service manager and the console lets the program choose free ports and
    // report them, and the match below reads them back; this fixed loopback address keeps the run
    // apart from other tests.
    robot.start(TEST_ROBOT_PROGRAM,
                {"--address", Address, "--port", "0", "--console-port", "0", "--seconds", seconds});
    // A process that fails to start within 5 s yields a default Serving, so port, console and
    // seconds are all 0.
    if (!robot.waitForStarted(5000))
        return {};
    QString said;
    // Output can arrive in pieces, so reading goes on until two newlines have come; if 5 s pass
    // with no output, the loop stops and the match below fails.
    while (said.count('\n') < 2 && robot.waitForReadyRead(5000))
        said += QString::fromLatin1(robot.readAllStandardOutput());
    const QRegularExpressionMatch match =
        QRegularExpression("^robot on 127\\.0\\.59\\.1:(\\d+) for (\\d+) s\nconsole on "
                           "127\\.0\\.59\\.1:(\\d+)\n")
            .match(said);
    // On a mismatch, both stdout and stderr go to the test log, so a failed start shows what the
    // program said.
    if (!match.hasMatch()) {
        qWarning("the robot said %s%s", qPrintable(said),
                 qPrintable(QString::fromLatin1(robot.readAllStandardError())));
        return {};
    }
    // The captures run in the order port, seconds, console, but Serving's fields run port,
    // console, seconds, so captures 3 and 2 trade places here.
    return {static_cast<std::uint16_t>(match.captured(1).toUInt()),
            static_cast<std::uint16_t>(match.captured(3).toUInt()), match.captured(2).toLongLong()};
}

Serving startRobot(QProcess& robot, int seconds) {
    return startRobot(robot, QString::number(seconds));
}

} // namespace

// Each slot starts its own program and ends it with a signal or a bad argument, so no run outlives
// its test.
class TestRobotProgramTest : public QObject {
    Q_OBJECT
private slots:
    void aStopSignalEndsItWithItsRecord_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("ctrlC") << SIGINT;
        QTest::newRow("term") << SIGTERM;
    }

    void aStopSignalEndsItWithItsRecord() {
        QFETCH(int, signal);
        QProcess robot;
        // A 60 s run outlasts the test, so only the signal below can end it. A port of 0 means the
        // start failed.
        const std::uint16_t port = startRobot(robot, 60).port;
        QVERIFY(port != 0);
        // Two sessions in a row, each logged on and ended by the user.
        MemorySettings settings;
        RecordingPrompter prompter;
        RecordingSessionHost host;
        host.address = Address;
        RobotSession session(host, settings, prompter);
        session.setServiceManagerPort(port);
        // Each OnConnectButton toggles the session: the first call waits until it is connected and
        // can send files, and the second waits until the status reads "Logged Off".
        for (int round = 0; round < 2; ++round) {
            session.OnConnectButton();
            QTRY_VERIFY_WITH_TIMEOUT(session.connected() && session.sendFilesEnabled(), 5000);
            session.OnConnectButton();
            QTRY_COMPARE_WITH_TIMEOUT(host.statuses.back(), std::string("Logged Off"), 5000);
        }
        // Any message posted after log-off gets 50 ms to reach the prompter before its emptiness
        // is checked.
        QTest::qWait(50);
        QVERIFY(prompter.entries.empty());
        ::kill(static_cast<pid_t>(robot.processId()), signal);
        QVERIFY(robot.waitForFinished(5000));
        QCOMPARE(robot.exitStatus(), QProcess::NormalExit);
        QCOMPARE(robot.exitCode(), 0);
        const QString record = QString::fromLatin1(robot.readAllStandardOutput());
        // The record's first line must count both sessions. The console line ends it with zeros
        // because nothing in this test used the console.
        QVERIFY2(record.startsWith("sessions 2, digest matched, address PC's, ports connected 6"),
                 qPrintable(record));
        QVERIFY2(record.endsWith("console connections 0, lines 0\n"), qPrintable(record));
    }

    // The second program is given the console port the first holds, so it fails to listen, exits
    // with code 1 and names the port and the system's reason.
    void aSecondRobotOnTheSameAddressSaysWhyItCannotStart() {
        QProcess first;
        const std::uint16_t console = startRobot(first, 60).console;
        QVERIFY(console != 0);
        QProcess second;
        second.start(TEST_ROBOT_PROGRAM, {"--address", Address, "--port", "0", "--console-port",
                                          QString::number(console)});
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitCode(), 1);
        QCOMPARE(QString::fromLatin1(second.readAllStandardError()),
                 "cannot listen on 127.0.59.1:" + QString::number(console) +
                     ": Address already in use\n");
        ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
        QVERIFY(first.waitForFinished(5000));
    }

    void itServesWhileAnotherRunHoldsTheRobotsConsolePort() {
        // As another checkout's run of this test would, unless one does already.
        QTcpServer another;
        // The result of listen goes unchecked: if another process already holds the port, the
        // program still finds it taken.
        another.listen(QHostAddress(Address), CPoseCaptureDlg::ConsolePort);
        QProcess robot;
        const Serving serving = startRobot(robot, 60);
        QVERIFY(serving.port != 0);
        // The program must move its console to another port rather than fail, so two runs can
        // share a machine.
        QVERIFY(serving.console != CPoseCaptureDlg::ConsolePort);
        ::kill(static_cast<pid_t>(robot.processId()), SIGTERM);
        QVERIFY(robot.waitForFinished(5000));
        QCOMPARE(robot.exitCode(), 0);
    }

    void anAddressOffTheLoopbackIsRefused() {
        QProcess robot;
        // An address off the loopback is refused with code 1 before any port is bound.
        robot.start(TEST_ROBOT_PROGRAM, {"--address", "192.0.2.1", "--port", "0"});
        QVERIFY(robot.waitForFinished(5000));
        QCOMPARE(robot.exitCode(), 1);
        QCOMPARE(QString::fromLatin1(robot.readAllStandardError()),
                 QString("cannot listen on 192.0.2.1:0: not a loopback address\n"));
    }

    void itRunsAsLongAsItIsAsked_data() {
        QTest::addColumn<QString>("seconds");
        QTest::newRow("twoHours") << "7200";
        // The longest one timer takes: 2^31 - 1 milliseconds.
        QTest::newRow("longest") << "2147483";
    }

    void itRunsAsLongAsItIsAsked() {
        QFETCH(QString, seconds);
        QProcess robot;
        const Serving serving = startRobot(robot, seconds);
        QVERIFY(serving.port != 0);
        // The program echoes the requested seconds, which must equal the parsed argument.
        QCOMPARE(serving.seconds, seconds.toLongLong());
        ::kill(static_cast<pid_t>(robot.processId()), SIGTERM);
        QVERIFY(robot.waitForFinished(5000));
        QCOMPARE(robot.exitCode(), 0);
    }

    void aRunItCannotTakeIsRefused_data() {
        QTest::addColumn<QString>("seconds");
        QTest::newRow("none") << "0";
        QTest::newRow("negative") << "-30";
        QTest::newRow("fraction") << "1.5";
        QTest::newRow("words") << "an hour";
        // 2147484 s is 2147484000 ms, which is past 2^31 - 1. The 20-digit value is beyond a
        // 64-bit integer.
        QTest::newRow("pastTheLongestTimer") << "2147484";
        QTest::newRow("pastAnyNumber") << "99999999999999999999";
    }

    void aRunItCannotTakeIsRefused() {
        QFETCH(QString, seconds);
        QProcess robot;
        robot.start(TEST_ROBOT_PROGRAM,
                    {"--address", Address, "--port", "0", "--seconds", seconds});
        QVERIFY(robot.waitForFinished(5000));
        QCOMPARE(robot.exitStatus(), QProcess::NormalExit);
        // Code 2 sets a bad argument apart from a failure to listen, which exits with 1. An empty
        // stdout shows the program refused before announcing where it serves.
        QCOMPARE(robot.exitCode(), 2);
        QCOMPARE(QString::fromLatin1(robot.readAllStandardError()),
                 "--seconds takes a whole number of seconds from 1 to 2147483, not \"" + seconds +
                     "\"\n");
        QVERIFY(robot.readAllStandardOutput().isEmpty());
    }

    void itsTimeEndingPrintsTheRecordToo() {
        QProcess robot;
        // A 1 s run ends on its own, well within the 5 s wait, and still prints its record.
        QVERIFY(startRobot(robot, 1).port != 0);
        QVERIFY(robot.waitForFinished(5000));
        QCOMPARE(robot.exitCode(), 0);
        QVERIFY(QString::fromLatin1(robot.readAllStandardOutput()).startsWith("sessions 0, "));
    }
};

QTEST_GUILESS_MAIN(TestRobotProgramTest)
#include "test_robot_program_test.moc"
