// Pose Capture as the README offers to try it: the real panel, opened from Pose Control over the
// shipped robot model, against the stand-in robot program on the console's own port.
#include "link/CPoseCaptureDlg.h"
#include "model/ModelMessages.h"
#include "model/rkCoordinate.h"
#include "model/rkRobot.h"
#include "panels/rkPoseDialog.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <csignal>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// This test's own loopback address, at the console's port, the robot's 59000, which the panel
// reaches: another checkout's run of this test may hold it meanwhile.
const char* const Address = "127.0.59.2";

class PoseControlAtTestRobot : public rkPoseDialog {
public:
    PoseControlAtTestRobot(SettingsStore& settings, Prompter& prompter)
        : rkPoseDialog(nullptr, settings, prompter) {}
    std::string GetRobotAddress() const override { return Address; }
};

// What the robot program said before serving, or why it did not start. While another run's
// robot holds the console's port, it waits for that one to end, as it does within its time.
QString startRobot(QProcess& robot, const QString& seconds = "120") {
    const QDeadlineTimer theOthersEnd(130s);
    for (;;) {
        robot.start(TEST_ROBOT_PROGRAM,
                    {"--address", Address, "--port", "0", "--seconds", seconds});
        if (!robot.waitForStarted(5000))
            return "not started";
        QString said;
        while (said.count('\n') < 2 && robot.waitForReadyRead(5000))
            said += QString::fromLatin1(robot.readAllStandardOutput());
        const QString why = QString::fromLatin1(robot.readAllStandardError());
        if (!why.endsWith("Address already in use\n") || theOthersEnd.hasExpired())
            return said + why;
        robot.waitForFinished(5000);
        QTest::qWait(100);
    }
}

// The message boxes' texts, one a line.
std::string shown(const RecordingPrompter& prompter) {
    std::string all;
    for (const std::string& text : prompter.texts())
        all += text + "\n";
    return all;
}

struct Joint {
    const char* name;
    float degrees;
};

// The stand-in's pose as the README gives it.
const std::vector<Joint> StandInPose = {
    {"/r1/c1-Joint2:11", -20},          {"/r1/c1/c2-Joint2:12", 30}, {"/r1/c1/c2/c3-Joint2:13", 15},
    {"/r1/c1/c2/c3/c4-Joint2:14", -25}, {"/r6/c1-Joint2:61", 40},    {"/r6/c2-Joint2:62", -30},
    {"/r2/c1-Joint2:21", 10},           {"/r2/c1/c2-Joint2:22", 20}, {"/r2/c1/c2/c3-Joint2:23", 30},
    {"/r4/c1-Joint2:41", 10},           {"/r4/c1/c2-Joint2:42", 20}, {"/r4/c1/c2/c3-Joint2:43", 30},
    {"/r3/c1-Joint2:31", -40},          {"/r3/c1/c2-Joint2:32", 25}, {"/r3/c1/c2/c3-Joint2:33", 90},
    {"/r5/c1-Joint2:51", -40},          {"/r5/c1/c2-Joint2:52", 25}, {"/r5/c1/c2/c3-Joint2:53", 90},
};

// What the robot prints of its console: the capture, Set Pose with the captured pose in the
// registry's key order (the ears at rest), Gain Off All and Shutdown.
const char* const ConsoleRecord = "console connections 1, lines 24\n"
                                  "console \"\\r\": joint dump\n"
                                  "console \"99\\r\": Set Pose\n"
                                  "console \"1 0200\\r\": pose line 1: /r1/c1-Joint2:11 at -20.0 "
                                  "degrees\n"
                                  "console \"0 0300\\r\": pose line 2: /r1/c1/c2-Joint2:12 at 30.0 "
                                  "degrees\n"
                                  "console \"0 0150\\r\": pose line 3: /r1/c1/c2/c3-Joint2:13 at "
                                  "15.0 degrees\n"
                                  "console \"1 0250\\r\": pose line 4: /r1/c1/c2/c3/c4-Joint2:14 "
                                  "at -25.0 degrees\n"
                                  "console \"0 0000\\r\": pose line 5: /r1/c1/c2/c3/e5-Joint4:15 "
                                  "at 0.0 degrees\n"
                                  "console \"0 0000\\r\": pose line 6: /r1/c1/c2/c3/e6-Joint4:16 "
                                  "at 0.0 degrees\n"
                                  "console \"0 0100\\r\": pose line 7: /r2/c1-Joint2:21 at 10.0 "
                                  "degrees\n"
                                  "console \"0 0200\\r\": pose line 8: /r2/c1/c2-Joint2:22 at 20.0 "
                                  "degrees\n"
                                  "console \"0 0300\\r\": pose line 9: /r2/c1/c2/c3-Joint2:23 at "
                                  "30.0 degrees\n"
                                  "console \"1 0400\\r\": pose line 10: /r3/c1-Joint2:31 at -40.0 "
                                  "degrees\n"
                                  "console \"0 0250\\r\": pose line 11: /r3/c1/c2-Joint2:32 at "
                                  "25.0 degrees\n"
                                  "console \"0 0900\\r\": pose line 12: /r3/c1/c2/c3-Joint2:33 at "
                                  "90.0 degrees\n"
                                  "console \"0 0100\\r\": pose line 13: /r4/c1-Joint2:41 at 10.0 "
                                  "degrees\n"
                                  "console \"0 0200\\r\": pose line 14: /r4/c1/c2-Joint2:42 at "
                                  "20.0 degrees\n"
                                  "console \"0 0300\\r\": pose line 15: /r4/c1/c2/c3-Joint2:43 at "
                                  "30.0 degrees\n"
                                  "console \"1 0400\\r\": pose line 16: /r5/c1-Joint2:51 at -40.0 "
                                  "degrees\n"
                                  "console \"0 0250\\r\": pose line 17: /r5/c1/c2-Joint2:52 at "
                                  "25.0 degrees\n"
                                  "console \"0 0900\\r\": pose line 18: /r5/c1/c2/c3-Joint2:53 at "
                                  "90.0 degrees\n"
                                  "console \"0 0400\\r\": pose line 19: /r6/c1-Joint2:61 at 40.0 "
                                  "degrees\n"
                                  "console \"1 0300\\r\": pose line 20: /r6/c2-Joint2:62 at -30.0 "
                                  "degrees\n"
                                  "console \"0\\r\": gain off: head and all legs\n"
                                  "console \"88\\r\": shutdown\n";

} // namespace

class PoseCaptureWithTestRobotTest : public QObject {
    Q_OBJECT
private slots:
    void captureSetPoseGainOffAllAndShutdownReachTheStandIn_data() {
        QTest::addColumn<bool>("portHeld");
        QTest::newRow("the console's port free") << false;
        QTest::newRow("the console's port held by another run for 2 s") << true;
    }

    void captureSetPoseGainOffAllAndShutdownReachTheStandIn() {
        QFETCH(bool, portHeld);
        QProcess another;
        if (portHeld)
            QVERIFY(startRobot(another, "2").endsWith("console on 127.0.59.2:59000\n"));
        QProcess program;
        const QString said = startRobot(program);
        QVERIFY2(said.endsWith("console on 127.0.59.2:59000\n"), qPrintable(said));

        RecordingPrompter prompter;
        setModelPrompter(&prompter);
        // The shipped model: its joints' own limits apply to what the robot gives.
        rkRobot robot(prompter, std::string(TARVIK_DATA_DIR) + "/TAMBRELLO.dat");
        MemorySettings settings;
        PoseControlAtTestRobot pose(settings, prompter);
        pose.show();
        QTest::mouseClick(pose.button("Pose Capture"), Qt::LeftButton);
        CPoseCaptureDlg* capture = pose.poseCaptureDialog();
        QVERIFY(capture && QTest::qWaitForWindowExposed(capture));
        QCOMPARE(capture->consoleBox()->toPlainText(), QString("IP Address: 127.0.59.2"));

        QTest::mouseClick(capture->connectButton(), Qt::LeftButton);
        QVERIFY2(capture->connected(), shown(prompter).c_str());
        QCOMPARE(capture->connectButton()->text(), QString("Log Off"));
        QTRY_VERIFY(capture->consoleText().endsWith("Koru console ready\r\n>"));

        QTest::mouseClick(capture->captureButton(CapturePart::All), Qt::LeftButton);
        QVERIFY(prompter.entries.empty());
        for (const Joint& joint : StandInPose)
            QCOMPARE(rkCoordinate::getMotor(joint.name), joint.degrees);
        // Pose Control shows it: head tilt, pan, tilt and mouth in its first rows.
        QCOMPARE(pose.jointList()->item(0, 1)->text(), QString("-20"));
        QCOMPARE(pose.jointList()->item(1, 1)->text(), QString("30"));
        QCOMPARE(pose.jointList()->item(3, 1)->text(), QString("-25"));
        QTRY_VERIFY(!capture->console().reading());

        QTest::mouseClick(capture->button("Set Pose"), Qt::LeftButton);
        QTRY_VERIFY(capture->consoleText().endsWith("Pose set\r\n>"));

        QTest::mouseClick(capture->gainButton(GainOffAll), Qt::LeftButton);
        QTRY_VERIFY(capture->consoleText().endsWith("gain off: head and all legs\r\n>"));
        QVERIFY(!capture->gainButton(GainHead)->isEnabled());
        QVERIFY(capture->gainButton(GainOnAll)->isEnabled());
        // For a person to look at: the panel and Pose Control after the capture.
        QDir().mkpath(TARVIK_ARTIFACT_DIR);
        capture->grab().save(QString(TARVIK_ARTIFACT_DIR) + "/pose_capture_test_robot.png");
        pose.grab().save(QString(TARVIK_ARTIFACT_DIR) + "/pose_control_test_robot.png");

        QTest::mouseClick(capture->button("Shutdown"), Qt::LeftButton);
        // No reader follows Shutdown: read what the robot says as it goes down, up to its close.
        const auto deadline = ConsoleConnection::Clock::now() + 10s;
        char byte = 0;
        ConsoleConnection::Read read = ConsoleConnection::Read::Byte;
        while ((read = capture->console().ReadConsoleByte(byte, deadline)) ==
               ConsoleConnection::Read::Byte) {
        }
        QVERIFY(read == ConsoleConnection::Read::Closed);
        QVERIFY(capture->console().buffer().snapshot().ends_with("shutting down\r\n"));
        QTest::mouseClick(capture->connectButton(), Qt::LeftButton);
        QVERIFY(!capture->connected());
        QVERIFY2(prompter.entries.empty(), shown(prompter).c_str());

        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(5000));
        QCOMPARE(program.exitCode(), 0);
        const QString record = QString::fromLatin1(program.readAllStandardOutput());
        QVERIFY2(record.endsWith(ConsoleRecord), qPrintable(record));
        setModelPrompter(nullptr);
    }
};

QTEST_MAIN(PoseCaptureWithTestRobotTest)
#include "pose_capture_with_test_robot_test.moc"
