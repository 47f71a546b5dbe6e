/*
 * Builds and drives the Pose Capture window: Connect and Shutdown on top, a grid of gain buttons,
 * the robot picture with Set Pose and four capture buttons, the console text box, and Close. Each
 * robot action first checks the uploading flag and the connection, then sends through console_ and
 * usually restarts the reader so that the robot's reply, up to its prompt, lands in the console
 * buffer. The reader thread reports line ends through lineEnded, which queues at most one refresh
 * onto the GUI thread. That refresh copies the buffer into consoleText_ and shows it scrolled to
 * the end. While Set Pose runs, uploading_ blocks every other action and closing, and the upload's
 * waits keep handling events.
 */
#include "link/CPoseCaptureDlg.h"

#include "app/RobotPicture.h"
#include "link/PoseCaptureOwner.h"
#include "model/RegistryJoints.h"
#include "platform/OwnedWindow.h"
#include "platform/Prompter.h"
#include "platform/QtText.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPlacing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <thread>

namespace {

const char* const SendFailedText = "client: sending failed";
const char* const CantReadPseText = "Can't Read Pse";

// The table order fixes both the index into captureButtons_ and the grid place, two to a row: All
// and Head on the first row, Front Leg and Rear Leg on the second.
struct CaptureButton {
    CapturePart part;
    const char* caption;
    const char* name;
};
const std::array<CaptureButton, 4> CaptureButtons = {{
    {CapturePart::All, "All", "captureAll"},
    {CapturePart::Head, "Head", "captureHead"},
    {CapturePart::FrontLegs, "Front Leg", "captureFrontLegs"},
    {CapturePart::RearLegs, "Rear Leg", "captureRearLegs"},
}};

// The robot's bytes as the text box shows them: every byte a character, CR LF one line end.
QString shownText(const QString& text) {
    // The CR LF pair is replaced before a lone CR, or each pair would become two line ends;
    // "a\r\nb\rc" becomes "a\nb\nc".
    QString shown = text;
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    return shown;
}

// Set Pose's waits keep the window live. False when the panel went away meanwhile.
bool waitHandlingMessages(std::chrono::milliseconds pause, const QPointer<QObject>& panel) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Events are handled first and the pointer checked after, because handling them may destroy
    // the panel and null the QPointer; between rounds the thread sleeps half a millisecond until
    // the pause has passed.
    while (Clock::now() - start <= pause) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!panel)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
}

QPixmap robotPicture() {
    // A fixed 160 by 96 white picture, drawn once into the whole rectangle and handed to the label
    // as a pixmap.
    QPixmap picture(160, 96);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawRobotPicture(painter, QRectF(picture.rect()), 0.0);
    return picture;
}

} // namespace

// No Qt parent is given; makeOwnedBy ties the window to its owner instead. The console is given a
// callback that runs lineEnded at each line end, on whichever thread read it.
CPoseCaptureDlg::CPoseCaptureDlg(QWidget* ownerWindow, PoseCaptureOwner* owner, Prompter& prompter,
                                 JointAccess* joints)
    : QDialog(nullptr), ownerWindow_(ownerWindow), owner_(owner), prompter_(prompter),
      joints_(joints), console_([this] { lineEnded(); }) {
    setWindowTitle("Pose Capture");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    if (ownerWindow_)
        makeOwnedBy(*this, *ownerWindow_);
    setModal(false);
    if (owner_)
        address_ = owner_->GetRobotAddress();
    consoleText_ = "IP Address: " + toQString(address_);
    // The widgets must exist before showConsoleText and EnableButtons run, since both use the
    // widget pointers, which start out null.
    buildWindow();
    showConsoleText();
    EnableButtons();
}

CPoseCaptureDlg::~CPoseCaptureDlg() {
    // No messages here: the owner may be going too.
    console_.disconnect();
}

// Uses the JointAccess given to the constructor if there is one; otherwise it creates one
// RegistryJoints on the first call and keeps it in registry_ for every later call.
JointAccess& CPoseCaptureDlg::joints() {
    if (joints_)
        return *joints_;
    if (!registry_)
        registry_ = std::make_unique<RegistryJoints>();
    return *registry_;
}

void CPoseCaptureDlg::setTimeLimits(std::chrono::milliseconds connect,
                                    std::chrono::milliseconds capture) {
    connectLimit_ = connect;
    captureLimit_ = capture;
}

void CPoseCaptureDlg::buildWindow() {
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    connectButton_ = new QPushButton("Connect");
    connect(connectButton_, &QPushButton::clicked, this, &CPoseCaptureDlg::OnConnectButton);
    portBox_ = new QComboBox;
    // Six COM entries in a box that stays hidden and disabled; only portChoice_ selects one of
    // them.
    for (int i = 1; i <= 6; ++i)
        portBox_->addItem(QString("COM%1").arg(i));
    portBox_->setCurrentIndex(portChoice_);
    portBox_->setEnabled(false);
    portBox_->hide();
    shutdownButton_ = new QPushButton("Shutdown");
    connect(shutdownButton_, &QPushButton::clicked, this, &CPoseCaptureDlg::OnShutdown);
    top->addWidget(connectButton_);
    top->addWidget(portBox_);
    top->addStretch(1);
    top->addWidget(shutdownButton_);
    layout->addLayout(top);

    auto* middle = new QHBoxLayout;
    auto* gainBox = new QGroupBox("Gain On/Off");
    auto* gainGrid = new QGridLayout(gainBox);
    const char* const gainNames[GainButtonCount] = {"gainHead", "gainFL",     "gainFR",
                                                    "gainRL",   "gainRR",     "gainFLFR",
                                                    "gainRLRR", "gainOffAll", "gainOnAll"};
    // Head alone on top, the legs below it as they stand, the pairs and the two "All" last.
    const int rows[GainButtonCount] = {0, 1, 1, 2, 2, 3, 3, 4, 4};
    const int columns[GainButtonCount] = {0, 0, 1, 0, 1, 0, 1, 0, 1};
    for (int i = 0; i < GainButtonCount; ++i) {
        auto* gain = new QPushButton(GainCommands[static_cast<std::size_t>(i)].caption);
        gain->setObjectName(gainNames[i]);
        const auto which = static_cast<GainButton>(i);
        connect(gain, &QPushButton::clicked, this, [this, which] { OnGainButton(which); });
        // Only the head button spans both columns of its row; for example i = 3, gainRL, goes to
        // row 2, column 0.
        gainGrid->addWidget(gain, rows[i], columns[i], 1, i == GainHead ? 2 : 1);
        gainButtons_[static_cast<std::size_t>(i)] = gain;
    }
    middle->addWidget(gainBox);

    auto* right = new QVBoxLayout;
    auto* picture = new QLabel;
    picture->setObjectName("picture");
    picture->setPixmap(robotPicture());
    picture->setAlignment(Qt::AlignCenter);
    right->addWidget(picture);
    auto* setBox = new QGroupBox("Set");
    auto* setLayout = new QHBoxLayout(setBox);
    setPoseButton_ = new QPushButton("Set Pose");
    connect(setPoseButton_, &QPushButton::clicked, this, &CPoseCaptureDlg::OnSetPose);
    setLayout->addWidget(setPoseButton_);
    right->addWidget(setBox);
    auto* captureBox = new QGroupBox("Capture");
    auto* captureGrid = new QGridLayout(captureBox);
    for (std::size_t i = 0; i < CaptureButtons.size(); ++i) {
        auto* each = new QPushButton(CaptureButtons[i].caption);
        each->setObjectName(CaptureButtons[i].name);
        const CapturePart part = CaptureButtons[i].part;
        connect(each, &QPushButton::clicked, this, [this, part] { capture(part); });
        // Two capture buttons to a row: i = 3, Rear Leg, goes to row 1, column 1.
        captureGrid->addWidget(each, static_cast<int>(i / 2), static_cast<int>(i % 2));
        captureButtons_[i] = each;
    }
    right->addWidget(captureBox);
    middle->addLayout(right);
    layout->addLayout(middle);

    consoleBox_ = new QPlainTextEdit;
    consoleBox_->setReadOnly(true);
    consoleBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    consoleBox_->setMinimumHeight(160);
    layout->addWidget(consoleBox_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    closeButton_ = new QPushButton("Close");
    connect(closeButton_, &QPushButton::clicked, this, &CPoseCaptureDlg::OnCloseButton);
    bottom->addWidget(closeButton_);
    layout->addLayout(bottom);

    // With auto-default off, Enter presses no button, and accept() does nothing, so Enter leaves
    // the window as it is.
    for (QPushButton* each : findChildren<QPushButton*>())
        each->setAutoDefault(false);
}

// Looks the part up in the CaptureButtons table, whose indices match captureButtons_; a part not
// in the table gives null.
QPushButton* CPoseCaptureDlg::captureButton(CapturePart part) const {
    for (std::size_t i = 0; i < CaptureButtons.size(); ++i)
        if (CaptureButtons[i].part == part)
            return captureButtons_[i];
    return nullptr;
}

// Matches either the object name or the caption, and takes the first in findChildren order; both
// "captureHead" and "Head" find the same button.
QPushButton* CPoseCaptureDlg::button(const QString& caption) const {
    for (QPushButton* each : findChildren<QPushButton*>())
        if (each->objectName() == caption || each->text() == caption)
            return each;
    return nullptr;
}

void CPoseCaptureDlg::PlaceBesideOwner() {
    // Without an owner window, the panel keeps its position.
    if (!ownerWindow_)
        return;
    // Beside the owner's right edge where the screen has room, else as near as it has.
    const QRect owner = frameRectOf(*ownerWindow_);
    // The anchor is the top-right corner of the owner's frame.
    moveBesidePanels(*this, {owner.x() + owner.width(), owner.y()});
}

// Every button that talks to the robot follows the connection, and all gain buttons come back on
// together. Connect and Close stay as they are.
void CPoseCaptureDlg::EnableButtons() {
    const bool on = console_.connected();
    for (QPushButton* gain : gainButtons_)
        gain->setEnabled(on);
    for (QPushButton* each : captureButtons_)
        each->setEnabled(on);
    setPoseButton_->setEnabled(on);
    shutdownButton_->setEnabled(on);
}

// Toggles: a live connection is closed and the caption goes back to "Connect"; otherwise it
// connects.
void CPoseCaptureDlg::OnConnectButton() {
    if (uploading_)
        return;
    if (console_.connected()) {
        Disconnect();
        connectButton_->setText("Connect");
        EnableButtons();
        return;
    }
    // The connect blocks the GUI thread for up to connectLimit_, so the button is disabled and the
    // wait cursor shown until it returns.
    connectButton_->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ConsoleConnect result = console_.connect(address_, port_, connectLimit_);
    QApplication::restoreOverrideCursor();
    if (result != ConsoleConnect::Connected) {
        prompter_.message(result == ConsoleConnect::CantCreateSocket ? "Can't Create Socket Failed"
                                                                     : "Connection Failed",
                          MessageIcon::Information);
        connectButton_->setEnabled(true);
        return;
    }
    // The robot's greeting runs up to its first prompt.
    StartReader();
    // These words last only until the reader's first refresh, which replaces consoleText_ with the
    // buffer's contents.
    consoleText_ += "Connected!";
    showConsoleText();
    connectButton_->setEnabled(true);
    connectButton_->setText("Log Off");
    EnableButtons();
}

void CPoseCaptureDlg::StartReader() {
    if (!console_.connected())
        return;
    // A thread that cannot be started is reported in the text box, and the connection stays open.
    if (!console_.StartReader()) {
        prompter_.message("Can't Make Thread", MessageIcon::Warning);
        consoleText_ += "Failed!";
        showConsoleText();
    }
}

void CPoseCaptureDlg::lineEnded() {
    // On the reader thread: only the queue is touched here.
    if (refreshQueued_.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before reading the buffer, so a line end that arrives during the
            // refresh queues another one instead of being lost.
            refreshQueued_ = false;
            refreshConsoleText();
        },
        Qt::QueuedConnection);
}

void CPoseCaptureDlg::refreshConsoleText() {
    // The whole buffer is copied again each time, and Latin-1 turns each byte into one character.
    consoleText_ = QString::fromLatin1(console_.buffer().snapshot());
    showConsoleText();
}

void CPoseCaptureDlg::showConsoleText() {
    consoleBox_->setPlainText(shownText(consoleText_));
    // Scrolled to the maximum after the text is set, so the newest output stays in view.
    consoleBox_->verticalScrollBar()->setValue(consoleBox_->verticalScrollBar()->maximum());
}

void CPoseCaptureDlg::OnGainButton(GainButton pressed) {
    if (uploading_ || !console_.connected())
        return;
    // If the send fails, the gain buttons keep their states and no reader starts.
    if (!console_.send(GainCommands[pressed].text)) {
        prompter_.message(SendFailedText, MessageIcon::Information);
        return;
    }
    GainButtonStates states;
    // The current enabled states of all gain buttons go into afterGainCommand together with the
    // pressed button, and every button takes its result.
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i] = gainButtons_[i]->isEnabled();
    states = afterGainCommand(states, pressed);
    for (std::size_t i = 0; i < states.size(); ++i)
        gainButtons_[i]->setEnabled(states[i]);
    StartReader();
}

void CPoseCaptureDlg::OnShutdown() {
    if (uploading_ || !console_.connected())
        return;
    // No reader follows "88\r": the robot is going down.
    console_.stopReader();
    // The connection stays open after Shutdown, and Connect still shows "Log Off".
    if (!console_.send("88\r"))
        prompter_.message(SendFailedText, MessageIcon::Information);
}

void CPoseCaptureDlg::capture(CapturePart part) {
    if (uploading_ || !console_.connected())
        return;
    // capturePose blocks the GUI thread for up to captureLimit_ while it reads the joints.
    const CaptureOutcome outcome = capturePose(console_, joints(), part, captureLimit_);
    // Joints read before a failure stay applied: Pose Control and the view show them either way.
    if (owner_)
        owner_->RedrawView();
    switch (outcome) {
    case CaptureOutcome::Captured:
        StartReader();
        break;
    case CaptureOutcome::SendFailed:
        prompter_.message(SendFailedText, MessageIcon::Information);
        break;
    case CaptureOutcome::BadDump:
    case CaptureOutcome::TimedOut:
        prompter_.message(CantReadPseText, MessageIcon::Warning);
        // The rest of the reply is read away up to its prompt, so that the next capture
        // does not take it for the start of its own dump.
        StartReader();
        break;
    // No reader is started when the connection has ended.
    case CaptureOutcome::ConnectionEnded:
        prompter_.message(CantReadPseText, MessageIcon::Warning);
        break;
    }
}

void CPoseCaptureDlg::OnSetPose() {
    if (uploading_ || !console_.connected())
        return;
    // The flag is set before any line is sent, so gain, capture, shutdown, connect and close all
    // return at once if events reach them during the upload's waits.
    uploading_ = true;
    // Nothing else goes to the robot, and the panel stays, until the last line is sent.
    setPoseButton_->setEnabled(false);
    connectButton_->setEnabled(false);
    closeButton_->setEnabled(false);
    // The guard is taken before the upload, and the wait lambda captures it by reference, so each
    // pause can tell whether the panel was destroyed.
    const QPointer<QObject> panel(this);
    const UploadOutcome outcome =
        uploadPose(console_, joints(), [&panel](std::chrono::milliseconds pause) {
            return waitHandlingMessages(pause, panel);
        });
    // On Abandoned no member is touched, since the panel may no longer exist; uploading_ is not
    // cleared on this path.
    if (outcome == UploadOutcome::Abandoned)
        return;
    uploading_ = false;
    // Set Pose comes back on only if the connection survived the upload.
    setPoseButton_->setEnabled(console_.connected());
    connectButton_->setEnabled(true);
    closeButton_->setEnabled(true);
    if (outcome == UploadOutcome::SendFailed) {
        prompter_.message(SendFailedText, MessageIcon::Information);
        return;
    }
    // After a successful upload every gain button is enabled, whatever states the gain commands
    // had left.
    for (QPushButton* gain : gainButtons_)
        gain->setEnabled(true);
    StartReader();
}

void CPoseCaptureDlg::Disconnect() {
    // console_.disconnect clears the connection even when a step fails; each failed step gets its
    // own message.
    const ConsoleDisconnect result = console_.disconnect();
    if (result.shutdownFailed)
        prompter_.message("Error: Can't Shutdown Socket", MessageIcon::Warning);
    if (result.closeFailed)
        prompter_.message("Error: Can't Close Socket", MessageIcon::Warning);
    if (result.threadFailed)
        prompter_.message("Can't Close Thread", MessageIcon::Warning);
}

// Close hides the window rather than destroying it: it disconnects, resets the Connect caption,
// disables the robot buttons, and lets the owner enable its Pose Capture button again.
void CPoseCaptureDlg::OnCloseButton() {
    if (uploading_)
        return;
    Disconnect();
    connectButton_->setText("Connect");
    EnableButtons();
    if (owner_)
        owner_->EnablePoseCaptureButton();
    hide();
}

void CPoseCaptureDlg::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open while an upload runs; otherwise closing acts like
    // the Close button.
    if (uploading_) {
        event->ignore();
        return;
    }
    OnCloseButton();
    event->accept();
}
