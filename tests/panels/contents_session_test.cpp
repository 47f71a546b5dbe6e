// The Contents Control panel's network buttons against the test robot over loopback: Connect,
// the status line, Send Files of the chosen archive, Execute, Disconnect, and a panel whose
// robot address was never set.
#include "content/ContentsOwner.h"
#include "link/RobotSession.h"
#include "link/WireBytes.h"
#include "panels/rkContentsDialog.h"
#include "platform/QtPrompter.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/TestRobot.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <vector>

namespace {

// The panel with its robot address at the test robot on 127.0.0.1, which connects back to
// all three of the PC's listeners.
struct PanelAtTestRobot {
    // The test robot connects back to the version, file transfer and command services, so a
    // Connect can go as far as logging on.
    PanelAtTestRobot() {
        robot.script.connectBack = {VersionServiceID, FileTransferServiceID, CommandServiceID};
    }
    // After the settings the test adds; the boxes go to the recording prompter unless given.
    bool open(Prompter* boxes = nullptr) {
        const int address[4] = {127, 0, 0, 1};
        for (int i = 0; i < 4; ++i)
            settings.setInt("4000NET", "IPAddress" + std::to_string(i), address[i]);
        if (!robot.listen())
            return false;
        // No contents owner; messages go to the given prompter, or to the recording one.
        panel = std::make_unique<rkContentsDialog>(nullptr, settings, boxes ? *boxes : prompter);
        // Points the session at the port the test robot actually listens on.
        panel->session().setServiceManagerPort(robot.port());
        panel->show();
        return true;
    }
    // A motion archive to send, in a folder of its own.
    bool chooseMotionArchive() {
        // Returns false unless all 1000 bytes were written.
        QFile archive(folder.filePath("NETMTN.VDA"));
        if (!archive.open(QIODevice::WriteOnly) || archive.write(QByteArray(1000, '\x33')) != 1000)
            return false;
        // Turns on sending the motion archive and points its folder at the one holding NETMTN.VDA.
        settings.setInt("4000SEND", "Mtn", 1);
        settings.setString("4000FILE", "Mtn", folder.path().toStdString());
        return true;
    }
    // Connect pressed, and the robot connected back and logged on.
    bool loggedOn() {
        QPushButton* connectButton = panel->button("Connect");
        QPushButton* sendFiles = panel->button("Send Files");
        if (!connectButton || !sendFiles)
            return false;
        QTest::mouseClick(connectButton, Qt::LeftButton);
        return QTest::qWaitFor(
            [&] { return sendFiles->isEnabled() && connectButton->text() == "Disconnect"; }, 5000);
    }

    MemorySettings settings;
    RecordingPrompter prompter;
    // Made with an empty script; the constructor then sets which services the robot connects back
    // to.
    TestRobot robot{RobotScript{}};
    QTemporaryDir folder;
    // Declared last, so it is destroyed first, while the settings, prompter, robot and folder it
    // uses still exist.
    std::unique_ptr<rkContentsDialog> panel;
};

// Answers each message box once it is on the screen, as the user does with a click on its OK
// button, noting its text and how many boxes were open at that moment.
class BoxAnswerer {
public:
    struct Answer {
        QString text;
        int openBoxes = 0;
    };

    // Checks every 20 ms; this runs only while the event loop runs, as it does inside the QTRY
    // waits.
    BoxAnswerer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    std::vector<Answer> answers;

private:
    void answer() {
        // Not before it is on the screen: until then its buttons may not be laid out yet, and
        // a click there misses.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed() ||
            !box->button(QMessageBox::Ok))
            return;
        // Counts every visible message box, so a test can see whether a second one opened on top
        // of the first.
        int open = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(window) && window->isVisible())
                ++open;
        // The box breaks long lines; it adds nothing else.
        answers.push_back({box->text().remove('\n'), open});
        // Clicking OK closes the box; the next tick handles the next one, if there is one.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }

    QTimer timer_;
};

} // namespace

class ContentsSessionTest : public QObject {
    Q_OBJECT
private slots:
    void connectSendExecuteAndDisconnectThroughTheButtons() {
        // 70000 bytes of one repeated value, all of which must reach the robot.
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
        // Before Connect, the status reads Disconnected and neither Send Files nor Execute is
        // enabled.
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
        // The robot stores the archive under SO_NETMOTION with its full length.
        QCOMPARE(robot.record.files.files.at(0).name, std::string("SO_NETMOTION/NETMTN.VDA"));
        QCOMPARE(robot.record.files.files.at(0).bytes.size(), std::size_t{70000});
        // Sending also delivers one command to the robot.
        QTRY_COMPARE_WITH_TIMEOUT(robot.record.commands.size(), std::size_t{1}, 5000);

        QTRY_VERIFY_WITH_TIMEOUT(execute->isEnabled(), 5000);
        panel.commandList()->setCurrentIndex(3);
        QTest::mouseClick(execute, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(robot.record.commands.size(), std::size_t{2}, 5000);
        // Executing item 3 sends a second command; the word at byte 24 of it must hold this value.
        QCOMPARE(wire::getU32(robot.record.commands[1].data() + 24), 0xFFFFFFFEu);

        QTest::mouseClick(connectButton, Qt::LeftButton);
        // Disconnect ends the file transfer session with QUIT.
        QTRY_COMPARE_WITH_TIMEOUT(robot.record.files.transcript.back(), std::string("QUIT"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(connectButton->text(), QString("Connect"), 5000);
        QVERIFY(connectButton->isEnabled());
        QVERIFY(!execute->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!sendFiles->isEnabled(), 5000);
        // A short wait so a message arriving late would still be recorded before the check.
        QTest::qWait(50);
        QVERIFY(prompter.entries.empty());
    }

    void connectAndDisconnectTwentyTimesEndEachTimeLoggedOffWithoutAMessage() {
        PanelAtTestRobot bench;
        QVERIFY(bench.open());
        QPushButton* connectButton = bench.panel->button("Connect");
        QPushButton* sendFiles = bench.panel->button("Send Files");
        // Twenty full rounds, each ending Logged Off with Connect enabled again; the robot counts
        // 20 sessions.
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

    void sendFilesIsOffFromTheMomentOfDisconnect() {
        PanelAtTestRobot bench;
        // Silent at QUIT: the session ends at the time limit, long after the clicks.
        bench.robot.script.files.silentAt = "QUIT";
        QVERIFY(bench.chooseMotionArchive());
        QVERIFY(bench.open());
        bench.panel->session().setTransferTimeLimit(1000);
        QVERIFY(bench.loggedOn());
        QPushButton* connectButton = bench.panel->button("Disconnect");
        QPushButton* sendFiles = bench.panel->button("Send Files");
        const QString log = bench.panel->logBox()->toPlainText();
        QTest::mouseClick(connectButton, Qt::LeftButton);
        // Send Files turns off at the moment of the click, not when the session has ended.
        QVERIFY(!sendFiles->isEnabled());
        // A click on the disabled button sends nothing: no file reaches the robot and the log
        // stays unchanged.
        QTest::mouseClick(sendFiles, Qt::LeftButton);
        const std::vector<std::string>& t = bench.robot.record.files.transcript;
        QTRY_VERIFY_WITH_TIMEOUT(!t.empty() && t.back() == "QUIT", 5000);
        // 8000 ms covers the one-second transfer limit and the logoff after it.
        QTRY_COMPARE_WITH_TIMEOUT(bench.panel->statusLine()->text(), QString("Logged Off"), 8000);
        QCOMPARE(t.back(), std::string("QUIT"));
        QVERIFY(bench.robot.record.files.files.empty());
        QCOMPARE(bench.panel->logBox()->toPlainText(), log);
        QVERIFY(!sendFiles->isEnabled());
        QVERIFY(bench.prompter.entries.empty());
    }

    void theBoxesOfAnAbortedUploadOpenInTurn() {
        // A real prompter shows message boxes, which the answerer made next to it clicks away; the
        // bench is destroyed first, so the panel never outlives the prompter.
        QtPrompter boxes;
        BoxAnswerer user;
        PanelAtTestRobot bench;
        // The robot answers the file store with 426, which aborts the upload.
        bench.robot.script.files.storeReply = 426;
        QVERIFY(bench.chooseMotionArchive());
        QVERIFY(bench.open(&boxes));
        QVERIFY(bench.loggedOn());
        QTest::mouseClick(bench.panel->button("Send Files"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(user.answers.size(), std::size_t{2}, 8000);
        QCOMPARE(user.answers[0].text, QString("KXFTP: SendFile callback error[426]"));
        // Each of the two boxes was the only one open, so the second opened only after the first
        // was closed.
        QCOMPARE(user.answers[0].openBoxes, 1);
        QCOMPARE(user.answers[1].text,
                 QString("426: TransferAborted. Please check MaxFileSize in KXFTP.CFG"));
        QCOMPARE(user.answers[1].openBoxes, 1);
        // Waits a little to make sure no third box follows.
        QTest::qWait(100);
        QCOMPARE(user.answers.size(), std::size_t{2});
    }

    void anUnsetRobotAddressIsAConnectFailure() {
        MemorySettings settings;
        RecordingPrompter prompter;
        // Empty settings, so no robot address was ever set.
        rkContentsDialog panel(nullptr, settings, prompter);
        panel.show();
        QPushButton* connectButton = panel.button("Connect");
        QTest::mouseClick(connectButton, Qt::LeftButton);
        // After the failed Connect, the button stays enabled for another try.
        QVERIFY(connectButton->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(prompter.entries.size(), std::size_t{1}, 2000);
        QCOMPARE(prompter.entries[0].text, std::string("OnConnectButton() OpenConnection error"));
        // A failed Connect leaves the status at Disconnected.
        QCOMPARE(panel.statusLine()->text(), QString("Disconnected"));
    }
};

QTEST_MAIN(ContentsSessionTest)
#include "contents_session_test.moc"
