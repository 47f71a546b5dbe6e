// The Pose Capture panel against the test console on 127.0.0.1.
#include "link/CPoseCaptureDlg.h"
#include "link/PoseCaptureOwner.h"
#include "model/KoruJoints.h"
#include "panels/TwentyJoints.h"
#include "panels/rkPoseDialog.h"
#include "support/FakeJoints.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/SendRecord.h"
#include "support/TestConsole.h"
#include "support/WindowFrames.h"

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Stands in for the panel's owner: it gives the address the panel shows and connects to, and
// counts the callbacks so tests can assert how often each happens.
class OwnerStub : public QWidget, public PoseCaptureOwner {
public:
    // Clearing this makes Connect fail before any socket is opened, as
    // noAddressGivesConnectionFailed checks.
    std::string GetRobotAddress() const override { return address; }
    // Each capture, whether it succeeds or fails, is expected to raise this by exactly one.
    void RedrawView() override { ++redraws; }
    // Raised only when the panel really closes. Close, while a pose is being sent, leaves it at 0.
    void EnablePoseCaptureButton() override { ++enables; }
    std::string address = "127.0.0.1";
    int redraws = 0;
    int enables = 0;
};

// Pose Control without a view, its robot on the loopback.
class PoseControlAtLoopback : public rkPoseDialog {
public:
    PoseControlAtLoopback(SettingsStore& settings, Prompter& prompter)
        : rkPoseDialog(nullptr, settings, prompter) {}
    // Plain rkPoseDialog without a view has no address, so its Connect fails. This override gives
    // the loopback address so a capture from Pose Control can connect.
    std::string GetRobotAddress() const override { return "127.0.0.1"; }
};

} // namespace

class PoseCaptureDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensShowingTheAddressWithActionsDisabled();
    void placedBesideItsOwner();
    void connectReadsTheGreetingAndOffersLogOff();
    void noAddressGivesConnectionFailed();
    void logOffDisconnectsAndDisablesTheActions();
    void legButtonsOneByOneTakeThePairButton();
    void gainOnAllAfterGainOffAllEnablesTheNine();
    void shutdownSendsEightyEightAndStartsNoReader();
    void captureHeadChangesOnlyTheFirstFourJointsOfTheDump();
    void longNameLineGivesCantReadPse();
    void aConsoleClosingMidDumpStillShowsTheJointsRead();
    void byteByByteDeliveryGivesTheSamePose();
    void setPoseSendsPacedLinesInKeyOrder();
    void setPoseCannotBeReenteredOrClosedMidway();
    void closingWhileTheReaderReadsJoinsIt();
    void captureWritesTheJointRegistry();
    void poseControlOpensOnePanelAtATime();

private:
    void connectPanel();
    // Matches whole received lines exactly, including their trailing "\r". The order of the lines
    // is ignored.
    bool consoleSaw(const char* text) const {
        for (const TestConsole::Line& line : robot->lines())
            if (line.text == text)
                return true;
        return false;
    }
    // Turns a dump position into its joint name through DumpNames and reads FakeJoints. The
    // position must be below DumpJointCount.
    float dumpJoint(int position) const {
        return joints->getMotor(TestConsole::DumpNames[static_cast<std::size_t>(position)]);
    }

    std::unique_ptr<TestConsole> robot;
    std::unique_ptr<OwnerStub> owner;
    std::unique_ptr<RecordingPrompter> prompter;
    std::unique_ptr<FakeJoints> joints;
    std::unique_ptr<CPoseCaptureDlg> dialog;
};

// Builds a fresh console, owner, prompter, joint store and dialog for every test. The console
// comes first because the dialog needs its port, which is set before showing and before any
// connect. The owner is passed twice, as the parent widget and as the PoseCaptureOwner that gets
// the callbacks.
void PoseCaptureDialogTest::init() {
    robot = std::make_unique<TestConsole>();
    owner = std::make_unique<OwnerStub>();
    prompter = std::make_unique<RecordingPrompter>();
    joints = std::make_unique<FakeJoints>();
    dialog = std::make_unique<CPoseCaptureDlg>(owner.get(), owner.get(), *prompter, joints.get());
    dialog->setConsolePort(robot->port());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
}

// The dialog is reset before the console, so the panel and any connection it holds are gone before
// the console they talk to is destroyed.
void PoseCaptureDialogTest::cleanup() {
    dialog.reset();
    robot.reset();
}

// Connect is synchronous: connected() is true as soon as the click returns. The greeting, though,
// is read by a background reader, so the helper waits for that reader to stop and for the text to
// end at the prompt. consoleText() keeps the "\r\n" that consoleBox() shows as "\n".
void PoseCaptureDialogTest::connectPanel() {
    QTest::mouseClick(dialog->connectButton(), Qt::LeftButton);
    QVERIFY(dialog->connected());
    QTRY_VERIFY(!dialog->console().reading());
    QTRY_VERIFY(dialog->consoleText().endsWith("ready\r\n>"));
}

void PoseCaptureDialogTest::opensShowingTheAddressWithActionsDisabled() {
    QCOMPARE(dialog->windowTitle(), QString("Pose Capture"));
    QCOMPARE(dialog->consoleBox()->toPlainText(), QString("IP Address: 127.0.0.1"));
    QVERIFY(dialog->consoleBox()->isReadOnly());
    QCOMPARE(dialog->connectButton()->text(), QString("Connect"));
    QVERIFY(dialog->connectButton()->isEnabled());
    // Every gain button, by index from 0 up to GainButtonCount, starts disabled until a connection
    // is made.
    for (int i = 0; i < GainButtonCount; ++i)
        QVERIFY(!dialog->gainButton(static_cast<GainButton>(i))->isEnabled());
    for (CapturePart part :
         {CapturePart::All, CapturePart::Head, CapturePart::FrontLegs, CapturePart::RearLegs})
        QVERIFY(!dialog->captureButton(part)->isEnabled());
    QVERIFY(!dialog->button("Set Pose")->isEnabled());
    QVERIFY(!dialog->button("Shutdown")->isEnabled());
    QCOMPARE(dialog->captureButton(CapturePart::FrontLegs)->text(), QString("Front Leg"));
    // "&&" is Qt's escape for a literal "&" in button text, so the button shows "RL & RR".
    QCOMPARE(dialog->gainButton(GainRLRR)->text(), QString("RL && RR"));
    // The COM choice is kept but never shown or used.
    QCOMPARE(dialog->portBox()->count(), 6);
    QCOMPARE(dialog->portBox()->itemText(5), QString("COM6"));
    QVERIFY(dialog->portBox()->isHidden());
    QVERIFY(!dialog->portBox()->isEnabled());
    QCOMPARE(dialog->portChoice(), 0);
}

// As Pose Control opens it: placed, then shown; measured by the frames once it has its own.
void PoseCaptureDialogTest::placedBesideItsOwner() {
    owner->resize(300, 200);
    // Wherever the window manager leaves the owner: beside it is measured from there.
    owner->move(100, 120);
    owner->show();
    QVERIFY(waitForFrame(*owner));
    const QSize size = dialog->size();
    // Placement only moves the panel: its size stays the same.
    dialog->PlaceBesideOwner();
    QCOMPARE(dialog->size(), size);
    dialog->show();
    QVERIFY(waitForFrame(*dialog));
    const QRect frame = frameOf(*owner);
    // Left edge at the owner's frame right edge, top aligned. For example, an owner frame 310 wide
    // at x 100 puts the panel's frame at x 410.
    QCOMPARE(frameOf(*dialog).topLeft(), QPoint(frame.x() + frame.width(), frame.y()));
}

void PoseCaptureDialogTest::connectReadsTheGreetingAndOffersLogOff() {
    connectPanel();
    // For a person to look at.
    QDir().mkpath(TARVIK_ARTIFACT_DIR);
    dialog->grab().save(QString(TARVIK_ARTIFACT_DIR) + "/pose_capture_connected.png");
    QCOMPARE(dialog->connectButton()->text(), QString("Log Off"));
    QVERIFY(dialog->button("Set Pose")->isEnabled());
    QVERIFY(dialog->gainButton(GainOnAll)->isEnabled());
    QVERIFY(dialog->captureButton(CapturePart::All)->isEnabled());
    // The box shows the greeting with "\n" where consoleText() keeps "\r\n".
    QVERIFY(dialog->consoleBox()->toPlainText().endsWith("Koru console ready\n>"));
    QVERIFY(prompter->entries.empty());
}

void PoseCaptureDialogTest::noAddressGivesConnectionFailed() {
    // No Contents Control panel: no address to reach.
    owner->address.clear();
    // Replaces the dialog built in init with one whose owner has an empty address. It is never
    // shown.
    dialog = std::make_unique<CPoseCaptureDlg>(owner.get(), owner.get(), *prompter, joints.get());
    dialog->setConsolePort(robot->port());
    QCOMPARE(dialog->consoleText(), QString("IP Address: "));
    dialog->OnConnectButton();
    QCOMPARE(prompter->entries.size(), std::size_t{1});
    QCOMPARE(prompter->entries[0].text, std::string("Connection Failed"));
    QVERIFY(prompter->entries[0].icon == MessageIcon::Information);
    QVERIFY(!dialog->connected());
    QVERIFY(dialog->connectButton()->isEnabled());
    QCOMPARE(dialog->connectButton()->text(), QString("Connect"));
    // No socket was opened at all: the failure is decided from the empty address.
    QCOMPARE(robot->connections(), 0);
}

void PoseCaptureDialogTest::logOffDisconnectsAndDisablesTheActions() {
    connectPanel();
    // The same button, now labelled "Log Off", disconnects. The reader is stopped before the click
    // returns.
    QTest::mouseClick(dialog->connectButton(), Qt::LeftButton);
    QVERIFY(!dialog->connected());
    QVERIFY(!dialog->console().readerRunning());
    QCOMPARE(dialog->connectButton()->text(), QString("Connect"));
    QVERIFY(!dialog->button("Set Pose")->isEnabled());
    QVERIFY(prompter->entries.empty());
    QVERIFY(TestConsole::waitFor([&] { return !robot->clientConnected(); }));
}

void PoseCaptureDialogTest::legButtonsOneByOneTakeThePairButton() {
    connectPanel();
    // A single leg button turns off only itself. Its pair button stays enabled until both legs of
    // the pair are off.
    QTest::mouseClick(dialog->gainButton(GainFR), Qt::LeftButton);
    QVERIFY(!dialog->gainButton(GainFR)->isEnabled());
    QVERIFY(dialog->gainButton(GainFLFR)->isEnabled());
    QTRY_VERIFY(dialog->consoleText().endsWith("Command 4 done\r\n>"));
    QTest::mouseClick(dialog->gainButton(GainFL), Qt::LeftButton);
    QVERIFY(!dialog->gainButton(GainFL)->isEnabled());
    QVERIFY(!dialog->gainButton(GainFLFR)->isEnabled());
    QVERIFY(dialog->gainButton(GainRL)->isEnabled());
    QVERIFY(dialog->gainButton(GainHead)->isEnabled());
    QTRY_VERIFY(dialog->consoleText().endsWith("Command 5 done\r\n>"));
    // FR sent "4\r" and FL sent "5\r". Each reply ends in "Command N done" and the prompt.
    QVERIFY(consoleSaw("4\r"));
    QVERIFY(consoleSaw("5\r"));
}

void PoseCaptureDialogTest::gainOnAllAfterGainOffAllEnablesTheNine() {
    connectPanel();
    QTest::mouseClick(dialog->gainButton(GainOffAll), Qt::LeftButton);
    // Every button whose index is below GainOnAll is disabled, so GainOnAll comes after all of
    // them in the enum order.
    for (int i = 0; i < GainOnAll; ++i)
        QVERIFY(!dialog->gainButton(static_cast<GainButton>(i))->isEnabled());
    QVERIFY(dialog->gainButton(GainOnAll)->isEnabled());
    QTest::mouseClick(dialog->gainButton(GainOnAll), Qt::LeftButton);
    for (int i = 0; i < GainButtonCount; ++i)
        QVERIFY(dialog->gainButton(static_cast<GainButton>(i))->isEnabled());
    // Gain On All's line. "0\r" is Gain Off All's, as setPoseSendsPacedLinesInKeyOrder shows.
    QTRY_VERIFY(consoleSaw("9\r"));
    QVERIFY(consoleSaw("0\r"));
}

void PoseCaptureDialogTest::shutdownSendsEightyEightAndStartsNoReader() {
    connectPanel();
    const QString before = dialog->consoleText();
    QTest::mouseClick(dialog->button("Shutdown"), Qt::LeftButton);
    // Shutdown leaves the panel connected and no reader running, so the reply waits unread on the
    // socket.
    QVERIFY(!dialog->console().readerRunning());
    QTRY_VERIFY(consoleSaw("88\r"));
    // The reply comes but nobody reads it.
    QTest::qWait(100);
    QCOMPARE(dialog->consoleText(), before);
    QVERIFY(!dialog->console().readerRunning());
    QVERIFY(dialog->connected());
}

void PoseCaptureDialogTest::captureHeadChangesOnlyTheFirstFourJointsOfTheDump() {
    connectPanel();
    // The capture is synchronous: the joints are set and the view redrawn by the time the click
    // returns.
    QTest::mouseClick(dialog->captureButton(CapturePart::Head), Qt::LeftButton);
    QVERIFY(prompter->entries.empty());
    // (p + 1) * 1.5, negative at odd p.
    QCOMPARE(dumpJoint(0), 1.5f);
    QCOMPARE(dumpJoint(1), -3.0f);
    QCOMPARE(dumpJoint(2), 4.5f);
    QCOMPARE(dumpJoint(3), -6.0f);
    for (int p = 4; p < TestConsole::DumpJointCount; ++p)
        QCOMPARE(dumpJoint(p), 0.0f);
    QCOMPARE(owner->redraws, 1);
    // A reader takes the rest of the reply, its prompt.
    QTRY_VERIFY(dialog->consoleText().endsWith("-27.000000\r\n>"));
    QTRY_VERIFY(!dialog->console().reading());
}

void PoseCaptureDialogTest::longNameLineGivesCantReadPse() {
    connectPanel();
    robot->setDumpFault(TestConsole::DumpFault::LongNameLine);
    dialog->OnCaptureAll();
    QCOMPARE(prompter->entries.size(), std::size_t{1});
    QCOMPARE(prompter->entries[0].text, std::string("Can't Read Pse"));
    QVERIFY(prompter->entries[0].icon == MessageIcon::Warning);
    // Failed or not, the capture ends with the pose shown.
    QCOMPARE(owner->redraws, 1);
    // Not even the first joints are changed by a capture that fails on a long name line.
    for (int p = 0; p < TestConsole::DumpJointCount; ++p)
        QCOMPARE(dumpJoint(p), 0.0f);
    // The rest of the dump is read away, so the next capture starts clean.
    QTRY_VERIFY(!dialog->console().reading());
    robot->setDumpFault(TestConsole::DumpFault::None);
    dialog->OnCaptureAll();
    // Still one message: the second capture raised no new one. The dump's last joint, -27,
    // arrived.
    QCOMPARE(prompter->entries.size(), std::size_t{1});
    QCOMPARE(dumpJoint(17), -27.0f);
}

void PoseCaptureDialogTest::aConsoleClosingMidDumpStillShowsTheJointsRead() {
    // Installs the registry that rkCoordinate::getMotor reads. With no FakeJoints in this path,
    // the captured joints are written there.
    TwentyJoints registry;
    MemorySettings settings;
    PoseControlAtLoopback pose(settings, *prompter);
    pose.show();
    QTest::mouseClick(pose.button("Pose Capture"), Qt::LeftButton);
    CPoseCaptureDlg* capture = pose.poseCaptureDialog();
    capture->setConsolePort(robot->port());
    QTest::mouseClick(capture->connectButton(), Qt::LeftButton);
    QVERIFY(capture->connected());
    QTRY_VERIFY(!capture->console().reading());
    robot->setDumpFault(TestConsole::DumpFault::CloseMidDump);
    QTest::mouseClick(capture->captureButton(CapturePart::All), Qt::LeftButton);
    QCOMPARE(prompter->texts(), std::vector<std::string>{"Can't Read Pse"});
    // The five pairs before the close stay applied, and Pose Control shows them at once: rows
    // :11 and :12 hold 1.5 and -3 degrees, shown as whole degrees.
    QCOMPARE(rkCoordinate::getMotor(TestConsole::DumpNames[1]), -3.0f);
    // 1.5 is shown as "1", so the fraction is dropped rather than rounded.
    QCOMPARE(pose.jointList()->item(0, 1)->text(), QString("1"));
    QCOMPARE(pose.jointList()->item(1, 1)->text(), QString("-3"));
}

void PoseCaptureDialogTest::byteByByteDeliveryGivesTheSamePose() {
    connectPanel();
    robot->setByteByByte(true);
    dialog->setTimeLimits(5s, 20s);
    dialog->OnCaptureAll();
    QVERIFY(prompter->entries.empty());
    // Every joint equals the console's own dumpDegrees, just as when the reply arrives in larger
    // pieces.
    for (int p = 0; p < TestConsole::DumpJointCount; ++p)
        QCOMPARE(dumpJoint(p), TestConsole::dumpDegrees(p));
}

void PoseCaptureDialogTest::setPoseSendsPacedLinesInKeyOrder() {
    connectPanel();
    // Turns the gains off first. Its "0\r" is then the first line the console sees, ahead of Set
    // Pose's lines.
    QTest::mouseClick(dialog->gainButton(GainOffAll), Qt::LeftButton);
    joints->setMotor(std::string(KoruJoints[0].usbName), -12.34f);
    joints->setMotor(std::string(KoruJoints[6].usbName), 5.0f);
    joints->setMotor(std::string(KoruJoints[19].usbName), 2.3f);
    // Starts recording after Gain Off All, so the record holds only Set Pose's 21 sends.
    SendRecord record;
    record.watch(dialog->console());
    const auto start = Clock::now();
    QTest::mouseClick(dialog->button("Set Pose"), Qt::LeftButton);
    // More than 50 ms after "99\r" and more than 10 ms after each of the twenty lines.
    QVERIFY(Clock::now() - start > 250ms);
    QVERIFY(prompter->entries.empty());
    for (int i = 0; i < GainButtonCount; ++i)
        QVERIFY(dialog->gainButton(static_cast<GainButton>(i))->isEnabled());
    QTRY_VERIFY(dialog->consoleText().endsWith("Pose set\r\n>"));

    // Gain Off All's "0\r", then "99\r" and twenty 7-byte lines.
    QCOMPARE(robot->bytesReceived(), std::size_t{2 + 3 + 20 * 7});
    std::vector<TestConsole::Line> lines = robot->lines();
    QCOMPARE(lines.front().text, std::string("0\r"));
    lines.erase(lines.begin());
    QCOMPARE(lines.size(), std::size_t{21});
    QCOMPARE(lines[0].text, std::string("99\r"));
    for (std::size_t i = 1; i <= 20; ++i) {
        // Sign flag, then four digits of tenths of a degree. -12.34 gives "1 0123", 5.0 gives "0
        // 0050" and 2.3 gives "0 0023". Each line is 7 bytes.
        const char* expected = i == 1    ? "1 0123\r"
                               : i == 7  ? "0 0050\r"
                               : i == 20 ? "0 0023\r"
                                         : "0 0000\r";
        QCOMPARE(lines[i].text, std::string(expected));
    }
    // Each line went out in a send of its own, paced by the sender's clock: more than 50 ms
    // after "99\r", more than 10 ms after the line before. A busy machine may wake the console
    // late for one line only, so arrival times prove nothing.
    QCOMPARE(record.sends.size(), std::size_t{21});
    for (std::size_t i = 0; i < lines.size(); ++i)
        QCOMPARE(record.sends[i].bytes, lines[i].text);
    QVERIFY(record.gapBefore(1) > 50ms);
    for (std::size_t i = 2; i < record.sends.size(); ++i)
        QVERIFY(record.gapBefore(i) > 10ms);
}

void PoseCaptureDialogTest::setPoseCannotBeReenteredOrClosedMidway() {
    connectPanel();
    bool uploadingMidway = false;
    bool closeButtonOff = false;
    // Fires 30 ms into the paced upload, while OnSetPose is still running its event loop. Every
    // nested call made here must be ignored.
    QTimer::singleShot(30, dialog.get(), [&] {
        uploadingMidway = dialog->uploading();
        closeButtonOff = !dialog->button("Close")->isEnabled();
        dialog->OnSetPose();
        dialog->close();
        dialog->OnCloseButton();
        dialog->OnCaptureAll();
        dialog->OnConnectButton();
    });
    dialog->OnSetPose();
    QVERIFY(uploadingMidway);
    QVERIFY(closeButtonOff);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->connected());
    QVERIFY(!dialog->uploading());
    QVERIFY(dialog->button("Close")->isEnabled());
    QTRY_VERIFY(dialog->consoleText().endsWith("Pose set\r\n>"));
    // One "99\r" and its twenty lines only: 143 bytes.
    QCOMPARE(robot->bytesReceived(), std::size_t{143});
    QCOMPARE(owner->enables, 0);
}

void PoseCaptureDialogTest::closingWhileTheReaderReadsJoinsIt() {
    // A huge reply, sent a byte at a time, keeps the greeting reader busy when Close is clicked.
    robot->setReplyPadding(1000000);
    robot->setByteByByte(true);
    dialog->OnConnectButton();
    QVERIFY(dialog->connected());
    QTRY_VERIFY(dialog->consoleText().size() > 200);
    QVERIFY(dialog->console().reading());
    QTest::mouseClick(dialog->button("Close"), Qt::LeftButton);
    // Close waits for the reader to finish before it returns, then disconnects, hides the panel
    // and calls the owner back once.
    QVERIFY(!dialog->console().readerRunning());
    QVERIFY(!dialog->connected());
    QVERIFY(dialog->isHidden());
    QCOMPARE(owner->enables, 1);
    QVERIFY(prompter->entries.empty());
    QVERIFY(TestConsole::waitFor([&] { return !robot->clientConnected(); }));
}

void PoseCaptureDialogTest::captureWritesTheJointRegistry() {
    TwentyJoints registry;
    // Built without a joint store, so the capture writes to the registry.
    dialog = std::make_unique<CPoseCaptureDlg>(owner.get(), owner.get(), *prompter);
    dialog->setConsolePort(robot->port());
    connectPanel();
    dialog->OnCaptureRearLegs();
    QVERIFY(prompter->entries.empty());
    // Rear legs: dump positions 9 to 11 and 15 to 17.
    QCOMPARE(rkCoordinate::getMotor("/r3/c1-Joint2:31"), -15.0f);
    QCOMPARE(rkCoordinate::getMotor("/r5/c1/c2/c3-Joint2:53"), -27.0f);
    QCOMPARE(rkCoordinate::getMotor("/r2/c1-Joint2:21"), 0.0f);
    // Destroyed here, while the registry it writes to still exists.
    dialog.reset();
}

void PoseCaptureDialogTest::poseControlOpensOnePanelAtATime() {
    TwentyJoints registry;
    MemorySettings settings;
    rkPoseDialog pose(nullptr, settings, *prompter);
    pose.show();
    QVERIFY(waitForFrame(pose));
    QPushButton* open = pose.button("Pose Capture");
    // While a panel is open the button is disabled, so at most one panel exists at a time.
    QVERIFY(open->isEnabled());
    QTest::mouseClick(open, Qt::LeftButton);
    CPoseCaptureDlg* first = pose.poseCaptureDialog();
    QVERIFY(first && first->isVisible());
    QVERIFY(!open->isEnabled());
    // Beside Pose Control's right edge, or as near to it as the screen has room.
    QVERIFY(waitForFrame(*first));
    // QRect::right() is left + width - 1, hence the + 1. With a screen 1920 wide, a panel 400 wide
    // is placed at x 1520 at most.
    const int screenRight = first->screen()->availableGeometry().right() + 1;
    QCOMPARE(frameOf(*first).x(), std::min(frameOf(pose).x() + frameOf(pose).width(),
                                           screenRight - frameOf(*first).width()));
    // Without a view there is no robot address: the connection fails, nothing else.
    first->setConsolePort(robot->port());
    first->OnConnectButton();
    QCOMPARE(prompter->texts(), std::vector<std::string>{"Connection Failed"});
    QTest::mouseClick(first->button("Close"), Qt::LeftButton);
    // Close hides the panel and re-enables the button. The next click shows a panel again.
    QVERIFY(open->isEnabled());
    QVERIFY(first->isHidden());
    QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(pose.poseCaptureDialog()->isVisible());
    QVERIFY(!open->isEnabled());
}

QTEST_MAIN(PoseCaptureDialogTest)
#include "pose_capture_dialog_test.moc"
