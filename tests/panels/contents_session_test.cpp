// The Contents Control panel's network buttons against the test robot over loopback: Connect,
// the status line, Send Files of the chosen archive, Execute, Disconnect, and a panel whose
// robot address was never set.
#include "content/ContentsOwner.h"
#include "link/RobotSession.h"
#include "link/WireBytes.h"
#include "panels/rkContentsDialog.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/TestRobot.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The panel with its robot address at the test robot on 127.0.0.1, which connects back to
// all three of the PC's listeners.
struct PanelAtTestRobot {
    PanelAtTestRobot() {
        robot.script.connectBack = {VersionServiceID, FileTransferServiceID, CommandServiceID};
    }
    // After the settings the test adds.
    bool open() {
        const int address[4] = {127, 0, 0, 1};
        for (int i = 0; i < 4; ++i)
            settings.setInt("4000NET", "IPAddress" + std::to_string(i), address[i]);
        if (!robot.listen())
            return false;
        panel = std::make_unique<rkContentsDialog>(nullptr, settings, prompter);
        panel->session().setServiceManagerPort(robot.port());
        panel->show();
        return true;
    }

    MemorySettings settings;
    RecordingPrompter prompter;
    TestRobot robot{RobotScript{}};
    std::unique_ptr<rkContentsDialog> panel;
};

} // namespace

class ContentsSessionTest : public QObject {
    Q_OBJECT
private slots:
    void connectSendExecuteAndDisconnectThroughTheButtons() {
        QTemporaryDir folder;
        QFile archive(folder.filePath("NETMTN.VDA"));
        QVERIFY(archive.open(QIODevice::WriteOnly));
        archive.write(QByteArray(70000, '\x33'));
        archive.close();
        PanelAtTestRobot bench;
        bench.settings.setInt("4000SEND", "Mtn", 1);
        bench.settings.setString("4000FILE", "Mtn", folder.path().toStdString());
        QVERIFY(bench.open());
        rkContentsDialog& panel = *bench.panel;
        const TestRobot& robot = bench.robot;
        const RecordingPrompter& prompter = bench.prompter;

        QPushButton* connectButton = panel.button("Connect");
        QPushButton* sendFiles = panel.button("Send Files");
        QPushButton* execute = panel.button("Execute");
        QVERIFY(connectButton && sendFiles && execute);
        QCOMPARE(panel.statusLine()->text(), QString("Disconnected"));
        QVERIFY(!sendFiles->isEnabled());
        QVERIFY(!execute->isEnabled());
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(panel.statusLine()->text(), QString("Logged On"), 5000);
        QCOMPARE(connectButton->text(), QString("Disconnect"));
        QTRY_VERIFY_WITH_TIMEOUT(sendFiles->isEnabled() && execute->isEnabled(), 5000);

        QTest::mouseClick(sendFiles, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(panel.logBox()->toPlainText(),
                                  QString("Sending\nMotion...\n\ndone."), 5000);
        QCOMPARE(robot.record.files.files.at(0).name, std::string("SO_NETMOTION/NETMTN.VDA"));
        QCOMPARE(robot.record.files.files.at(0).bytes.size(), std::size_t{70000});
        QTRY_COMPARE_WITH_TIMEOUT(robot.record.commands.size(), std::size_t{1}, 5000);

        QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 5000);
        panel.commandList()->setCurrentIndex(3);
        QTest::mouseClick(execute, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(robot.record.commands.size(), std::size_t{2}, 5000);
        QCOMPARE(wire::getU32(robot.record.commands[1].data() + 24), 0xFFFFFFFEu);

        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(robot.record.files.transcript.back(), std::string("QUIT"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(connectButton->text(), QString("Connect"), 5000);
        QVERIFY(connectButton->isEnabled());
        QVERIFY(!execute->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!sendFiles->isEnabled(), 5000);
        QTest::qWait(50);
        QVERIFY(prompter.entries.empty());
    }

    void connectAndDisconnectTwentyTimesEndEachTimeLoggedOffWithoutAMessage() {
        PanelAtTestRobot bench;
        QVERIFY(bench.open());
        QPushButton* connectButton = bench.panel->button("Connect");
        QPushButton* sendFiles = bench.panel->button("Send Files");
        for (int round = 1; round <= 20; ++round) {
            QTest::mouseClick(connectButton, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(sendFiles->isEnabled(), 5000);
            QCOMPARE(connectButton->text(), QString("Disconnect"));
            QTest::mouseClick(connectButton, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(bench.panel->statusLine()->text(), QString("Logged Off"),
                                      5000);
            QTRY_VERIFY_WITH_TIMEOUT(connectButton->isEnabled(), 5000);
            QCOMPARE(connectButton->text(), QString("Connect"));
        }
        QTest::qWait(50);
        QVERIFY(bench.prompter.entries.empty());
        QCOMPARE(bench.robot.record.sessions, 20);
    }

    void anUnsetRobotAddressIsAConnectFailure() {
        MemorySettings settings;
        RecordingPrompter prompter;
        rkContentsDialog panel(nullptr, settings, prompter);
        panel.show();
        QPushButton* connectButton = panel.button("Connect");
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QVERIFY(connectButton->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(prompter.entries.size(), std::size_t{1}, 2000);
        QCOMPARE(prompter.entries[0].text, std::string("OnConnectButton() OpenConnection error"));
        QCOMPARE(panel.statusLine()->text(), QString("Disconnected"));
    }
};

QTEST_MAIN(ContentsSessionTest)
#include "contents_session_test.moc"
