#pragma once
// The Pose Capture panel: the robot's text console over one TCP connection. It switches the
// joints' gains off and on, reads the robot's joint angles into the edited pose, sends the
// edited pose to the robot, and shuts the robot down; the text box shows what the robot
// printed. The socket, the reader thread and the buffer are the console connection's; the
// reader only fills the buffer and asks this window, through its event queue, to show it.

#include "link/ConsoleConnection.h"
#include "link/GainButtons.h"
#include "link/PoseTransfer.h"

#include <QDialog>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class JointAccess;
class PoseCaptureOwner;
class Prompter;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

class CPoseCaptureDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr std::uint16_t ConsolePort = 59000;

    // `ownerWindow` is the window it is placed beside; `joints` null means the joint registry.
    CPoseCaptureDlg(QWidget* ownerWindow, PoseCaptureOwner* owner, Prompter& prompter,
                    JointAccess* joints = nullptr);
    // Disconnects: the reader thread has ended before the window goes.
    ~CPoseCaptureDlg() override;

    void PlaceBesideOwner();
    void EnableButtons();
    void OnConnectButton();
    void StartReader();
    void OnGainButton(GainButton button);
    void OnShutdown();
    void OnCaptureAll() { capture(CapturePart::All); }
    void OnCaptureHead() { capture(CapturePart::Head); }
    void OnCaptureFrontLegs() { capture(CapturePart::FrontLegs); }
    void OnCaptureRearLegs() { capture(CapturePart::RearLegs); }
    void OnSetPose();
    void Disconnect();
    void OnCloseButton();

    // The console's port (59000) and the time limits, for the tests.
    void setConsolePort(std::uint16_t port) { port_ = port; }
    void setTimeLimits(std::chrono::milliseconds connect, std::chrono::milliseconds capture);

    bool connected() const { return console_.connected(); }
    bool uploading() const { return uploading_; }
    const ConsoleConnection& console() const { return console_; }
    ConsoleConnection& console() { return console_; }
    QString consoleText() const { return consoleText_; }
    int portChoice() const { return portChoice_; }
    QPushButton* connectButton() const { return connectButton_; }
    QPushButton* gainButton(GainButton button) const { return gainButtons_[button]; }
    QPushButton* captureButton(CapturePart part) const;
    QPushButton* button(const QString& caption) const;
    QPlainTextEdit* consoleBox() const { return consoleBox_; }
    QComboBox* portBox() const { return portBox_; }

protected:
    void closeEvent(QCloseEvent* event) override;

public slots:
    // Enter does nothing; Escape closes as the close box does.
    void accept() override {}
    void reject() override { OnCloseButton(); }

private:
    void buildWindow();
    void capture(CapturePart part);
    void lineEnded();
    void refreshConsoleText();
    void showConsoleText();
    JointAccess& joints();

    QWidget* ownerWindow_;
    PoseCaptureOwner* owner_;
    Prompter& prompter_;
    JointAccess* joints_;
    std::unique_ptr<JointAccess> registry_;

    std::string address_;
    std::uint16_t port_ = ConsolePort;
    std::chrono::milliseconds connectLimit_{5000};
    std::chrono::milliseconds captureLimit_{5000};
    QString consoleText_;
    int portChoice_ = 0; // the hidden COM choice; it has no behaviour
    bool uploading_ = false;
    // One refresh waits in the event queue at a time; it shows the buffer as it is then.
    std::atomic<bool> refreshQueued_{false};
    ConsoleConnection console_;

    QPushButton* connectButton_ = nullptr;
    QPushButton* shutdownButton_ = nullptr;
    std::array<QPushButton*, GainButtonCount> gainButtons_{};
    QPushButton* setPoseButton_ = nullptr;
    std::array<QPushButton*, 4> captureButtons_{};
    QPushButton* closeButton_ = nullptr;
    QPlainTextEdit* consoleBox_ = nullptr;
    QComboBox* portBox_ = nullptr;
};
