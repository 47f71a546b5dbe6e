#pragma once
// The Contents Control panel's network side: the login to the robot's service manager, the
// three listeners the robot connects back to, the uploads of "Send Files", the commands of
// "Execute" and the version check. The sockets reach it through the bridges; the panel shows
// its log, status and button states through RobotSessionHost.

#include "link/KavVersion.h"
#include "link/KxftpClient.h"
#include "link/LinkMessages.h"
#include "link/QslMessages.h"
#include "link/RobotSessionHost.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <cstdint>
#include <string>

class CBridgeKavCmd;
class CBridgeKavVer;
class CBridgeKxftp;
class CBridgeQsl;
class CKavCmdSocket;
class CKavVerSocket;
class CKxftpSocket;
class Prompter;
class SettingsStore;

class RobotSession : public QObject {
    Q_OBJECT
public:
    RobotSession(RobotSessionHost& host, const SettingsStore& settings, Prompter& prompter,
                 QObject* parent = nullptr);
    ~RobotSession() override;

    // --- The panel's buttons ---
    void OnConnectButton();
    void OnSendFilesButton();
    // The command list's selected index (-1 for none) and the preview chooser's text.
    void OnExecuteButton(int index, const std::string& previewText);
    void OnCmdSendButton(std::uint32_t value);

    // --- What the panel shows ---
    bool connected() const { return connected_; }
    bool connectEnabled() const { return connectEnabled_; }
    const std::string& connectCaption() const { return connectCaption_; }
    bool sendFilesEnabled() const { return sendFilesEnabled_; }
    bool executeEnabled() const { return executeEnabled_; }
    // Around "Make Files": "Send Files" off, then on again while connected.
    void disableSendFiles() { setSendFiles(false); }
    void enableSendFiles();

    // How long the robot has, from "Connect", to open the command session.
    void setConnectTimeLimit(int milliseconds) { connectTimeLimit_ = milliseconds; }
    static constexpr int DefaultConnectTimeLimitMs = 20000;
    static constexpr const char* TooLateMessage = "KORU did not connect back in time.";
    // How long the file transfer waits without progress for a reply or the data connection.
    void setTransferTimeLimit(int milliseconds) { transferTimeLimit_ = milliseconds; }
    static constexpr const char* TransferTimeLimitMessage =
        "KXFTP: KORU did not answer in time. The file transfer was stopped.";
    // Send Files while the file transfer waits for the answer to "QUIT".
    static constexpr const char* DisconnectingMessage =
        "Disconnecting from KORU: no file was sent.";
    // The service manager's port; the robot's own unless a stand-in listens elsewhere.
    void setServiceManagerPort(std::uint16_t port) { servicePort_ = port; }

    // --- Called through the bridges: true to go on, false to stop ---
    bool OnQslOpenConnection(int error);
    bool OnRequestOwnerID(int error);
    bool OnAuthCompletion(int code);
    bool OnLookupNetService(int error);
    bool OnRequestNetService(int error);
    bool OnKeepAlive(int error, std::uint32_t value);
    void OnQslClose();

    CKxftpSocket* OnAcceptConnection(int error);
    bool OnOpenConnection(int error);
    bool OnLogOn(int error);
    bool OnSendFile(int error, std::uint32_t bytes, std::uint32_t milliseconds);
    bool OnLogOff(int error);
    void OnKxftpClose();

    CKavCmdSocket* OnCmdAcceptConnection();
    void OnCmdOpenConnection();
    void OnCmdReceiveReady(std::uint32_t value);
    void OnCmdSocketError(int error);
    void OnCmdClose();

    CKavVerSocket* OnVerAcceptConnection();
    void OnVerOpenConnection();
    bool OnVerReceiveReady(const VersionEntry* entries, int count);
    void OnVerSocketError(int error);
    void OnVerClose();

    void message(const std::string& text, MessageIcon icon = MessageIcon::None);

private:
    int OpenKxftpConnection(const std::string& localAddress, std::uint16_t& port);
    int OpenCmdConnection(const std::string& localAddress, std::uint16_t& port);
    int OpenVerConnection(const std::string& localAddress, std::uint16_t& port);
    void CloseKxftpConnection();
    void CloseCmdConnection();
    void CloseVerConnection();
    // Opens a command or version listener; on failure shows the text and closes that service.
    template <class Bridge>
    int openListener(QPointer<Bridge>& listener, const std::string& localAddress,
                     std::uint16_t& port, const char* failure, void (RobotSession::*close)());
    void ResetKxftpSession();
    int SendFileToRobot(const char* keyword, const std::string& path);
    enum class UploadStart { Nothing, Started, Refused, SessionReset };
    // Starts the first pending upload in the table's order.
    UploadStart startNextUpload(bool first);

    // A connect that failed before the command session opened: everything goes and "Connect"
    // can be pressed again.
    void abandonConnect();
    // Shows the text (none: nothing), abandons the connect; false for the callback.
    bool failConnect(const char* text);
    void closeLoginClient();
    // Every socket and listener of the session, and the login client.
    void letEverythingGo();
    void setConnectButton(const char* caption, bool enabled);
    void setSendFiles(bool enabled);
    void setExecute(bool enabled);

    RobotSessionHost& host_;
    const SettingsStore& settings_;
    LinkMessages messages_;
    QTimer connectTimer_;
    int connectTimeLimit_ = DefaultConnectTimeLimitMs;
    std::uint16_t servicePort_ = session::ServiceManagerPort;
    int transferTimeLimit_ = kxftp::DefaultTimeLimitMs;

    QPointer<CBridgeQsl> qsl_;
    std::array<ServiceLookupRecord, 3> lookups_{};
    std::array<ServiceRequestRecord, 3> requests_{};
    std::string robotAddress_;
    bool loginDone_ = false; // the keep-alive went out

    QPointer<CBridgeKxftp> kxftpListener_;
    QPointer<CBridgeKxftp> kxftp_;
    bool loggedOn_ = false;

    QPointer<CBridgeKavCmd> cmdListener_;
    QPointer<CBridgeKavCmd> cmd_;
    std::uint32_t sendCounter_ = 0;

    QPointer<CBridgeKavVer> verListener_;
    QPointer<CBridgeKavVer> ver_;

    bool connected_ = false;
    std::array<bool, session::UploadCount> pending_{};
    UploadChoices uploading_;

    bool connectEnabled_ = true;
    std::string connectCaption_ = "Connect";
    bool sendFilesEnabled_ = false;
    bool executeEnabled_ = false;
};
