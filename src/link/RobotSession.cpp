/*
 * Drives one connection to the robot from the Connect button to Disconnect. The login client
 * authenticates, looks up the version, file-transfer and command services, then asks the robot to
 * connect back to three listeners opened on the PC. Accepted connections become the command,
 * version and file-transfer sockets, and each socket's callbacks arrive through a bridge. The
 * flags connected_, loggedOn_ and loginDone_ track how far the session got, and the host is told
 * after each button change. A single-shot timer abandons an attempt whose command socket has not
 * opened in time.
 */
#include "link/RobotSession.h"

#include "link/KavCommand.h"
#include "link/KxftpClient.h"
#include "link/LinkSecrets.h"
#include "link/LinkSockets.h"
#include "link/RobotBridges.h"
#include "platform/Paths.h"

namespace {

// Example: ("SendFile Error", 5) gives "SendFile Error[5]".
std::string withCode(const char* text, int code) {
    return std::string(text) + "[" + std::to_string(code) + "]";
}

// A file-transfer callback's error: the robot's reply code, or our time limit running out.
std::string transferError(const char* text, int code) {
    return code == kxftp::TimedOut ? std::string(RobotSession::TransferTimeLimitMessage)
                                   : withCode(text, code);
}

// The codes -6, -5 and -4 match qslcode's UnknownMethod, BadOwner and NotInSubnet. Any other
// nonzero code, LoginFailed included, gets the default text.
const char* authFailureText(int code) {
    switch (code) {
    case -6:
        return "Invalid Authentication algorism.";
    case -5:
        return "OwnerID or Password are invalid.";
    case -4:
        return "IP Address must be in the same sub-network.";
    default:
        return "Authentication failed anyway.";
    }
}

} // namespace

RobotSession::RobotSession(RobotSessionHost& host, const SettingsStore& settings,
                           Prompter& prompter, QObject* parent)
    : QObject(parent), host_(host), settings_(settings), messages_(prompter, this) {
    // Single-shot: one timeout per Connect press, started only once the login connection was
    // requested.
    connectTimer_.setSingleShot(true);
    connect(&connectTimer_, &QTimer::timeout, this, [this] {
        // A timeout after the command socket opened, or after the login client went, does nothing.
        if (connected_ || !qsl_)
            return;
        message(TooLateMessage, MessageIcon::Stop);
        abandonConnect();
    });
}

RobotSession::~RobotSession() {
    letEverythingGo();
}

// The three services' accepted sockets and listeners go first, then the login client, which also
// clears loginDone_.
void RobotSession::letEverythingGo() {
    letGo(cmd_);
    letGo(cmdListener_);
    letGo(ver_);
    letGo(verListener_);
    letGo(kxftp_);
    letGo(kxftpListener_);
    closeLoginClient();
}

void RobotSession::message(const std::string& text, MessageIcon icon) {
    messages_.post(text, icon);
}

// The caption is copied into connectCaption_, and the host is told after every change.
void RobotSession::setConnectButton(const char* caption, bool enabled) {
    connectCaption_ = caption;
    connectEnabled_ = enabled;
    host_.buttonsChanged();
}

void RobotSession::setSendFiles(bool enabled) {
    sendFilesEnabled_ = enabled;
    host_.buttonsChanged();
}

void RobotSession::setExecute(bool enabled) {
    executeEnabled_ = enabled;
    host_.buttonsChanged();
}

// Sending files is offered only once the command socket has opened.
void RobotSession::enableSendFiles() {
    if (connected_)
        setSendFiles(true);
}

// --- Connect and Disconnect ---

void RobotSession::OnConnectButton() {
    // Keeps the current caption but disables the button until the connect or disconnect has run
    // its course.
    setConnectButton(connectCaption_.c_str(), false);
    if (connected_) {
        // Every bridge but the file transfer's is let go here, so no close of the robot's
        // reaches this session; the file transfer, quitting, reports only its end. Nothing
        // more may be sent from now on.
        pending_ = {};
        setSendFiles(false);
        CloseCmdConnection();
        CloseVerConnection();
        CloseKxftpConnection();
        closeLoginClient();
        return;
    }
    // What an earlier session left half-way goes first.
    letEverythingGo();
    loggedOn_ = false;

    const std::string address = host_.robotAddressText();
    // 0.0.0.0 is the setting's default and names no robot; nothing else may stand in for one.
    if (!session::robotAddress(address)) {
        message("OnConnectButton() OpenConnection error", MessageIcon::Information);
        setConnectButton("Connect", true);
        return;
    }
    robotAddress_ = address;
    // The login client is made a Qt child of the session, so it also goes when the session goes.
    qsl_ = new CBridgeQsl(*this, settings_);
    qsl_->setParent(this);
    // A nonzero result means nothing is under way, so the client is released and the button given
    // back.
    if (qsl_->OpenConnection(address, servicePort_) != 0) {
        message("OnConnectButton() OpenConnection error", MessageIcon::Information);
        closeLoginClient();
        setConnectButton("Connect", true);
        return;
    }
    // The limit covers login, lookup, service requests and the robot's connect-back.
    // OnCmdOpenConnection or CloseCmdConnection stops it.
    connectTimer_.start(connectTimeLimit_);
}

// Returns false so a callback can return the result directly and its socket stops. A null text
// posts nothing; callers pass null where the failing call already posted its own message.
bool RobotSession::failConnect(const char* text) {
    if (text)
        message(text);
    abandonConnect();
    return false;
}

// loginDone_ is cleared even without a client, so the next login starts fresh. The connection is
// closed before the bridge is let go.
void RobotSession::closeLoginClient() {
    loginDone_ = false;
    if (!qsl_)
        return;
    qsl_->CloseConnection();
    letGo(qsl_);
}

// Tears down whatever a half-made connection has. Closing the command service also resets the
// button and status. The file transfer is let go directly, with no QUIT.
void RobotSession::abandonConnect() {
    CloseCmdConnection();
    CloseVerConnection();
    letGo(kxftp_);
    letGo(kxftpListener_);
    loggedOn_ = false;
    setSendFiles(false);
    closeLoginClient();
}

// --- The login service ---

bool RobotSession::OnQslOpenConnection(int error) {
    if (error == 0) {
        host_.setStatus(session::Connected);
        return true;
    }
    message("Can't connect to KORU", MessageIcon::Stop);
    abandonConnect();
    return false;
}

bool RobotSession::OnAuthCompletion(int code) {
    // 0 is qslcode::LoggedIn.
    if (code == 0) {
        host_.setStatus(session::Authorized);
        // lookups_ must outlive the lookup: the client keeps a span over it and writes each status
        // back.
        lookups_ = {ServiceLookupRecord{VersionServiceID},
                    ServiceLookupRecord{FileTransferServiceID},
                    ServiceLookupRecord{CommandServiceID}};
        if (qsl_->LookupServiceID(lookups_) != 0)
            return failConnect("CQslDlg::OnAuthCompletion() LookupServiceID() failed");
        return true;
    }
    return failConnect(authFailureText(code));
}

bool RobotSession::OnLookupNetService(int error) {
    if (error != 0)
        return failConnect("OnLookupNetService Error");
    // The client presets each status to 1, so a record still nonzero was not reported as present.
    for (const ServiceLookupRecord& record : lookups_)
        if (record.status != 0)
            return failConnect("Could not find All services.");
    // The PC's address as the robot sees it.
    const std::string local = qsl_->LocalAddress();
    std::uint16_t versionPort = 0, transferPort = 0, commandPort = 0;
    // Each listener writes back the port it ends up on. The chain stops at the first failure,
    // which already posted its message, hence no text for failConnect.
    if (OpenVerConnection(local, versionPort) != 0 ||
        OpenKxftpConnection(local, transferPort) != 0 || OpenCmdConnection(local, commandPort) != 0)
        return failConnect(nullptr);
    const std::uint32_t address = qsl_->LocalIPv4();
    // Each record names the PC address and port the robot is to connect back to for that service.
    // The status starts at 1, and 0 means done.
    requests_ = {ServiceRequestRecord{VersionServiceID, address, versionPort, 0, 1},
                 ServiceRequestRecord{FileTransferServiceID, address, transferPort, 0, 1},
                 ServiceRequestRecord{CommandServiceID, address, commandPort, 0, 1}};
    if (qsl_->RequestNetService(QslClient::Open, requests_) != 0)
        return failConnect(nullptr);
    return true;
}

bool RobotSession::OnRequestNetService(int error) {
    // Once the login is done, a close of the login connection is only its close notification.
    if (loginDone_)
        return true;
    if (error != 0)
        return failConnect("OnRequestNetService() callback error");
    for (const ServiceRequestRecord& record : requests_)
        if (record.status != 0)
            return failConnect("QSL: OnReqNetService Could not open All services.");
    // The keep-alive is sent only after all three services opened, and the login then counts as
    // done.
    if (qsl_->KeepAlive(0xFFFFFFFF) != 0)
        return failConnect("QSL: KeepAlive() failed");
    loginDone_ = true;
    return true;
}

bool RobotSession::OnRequestOwnerID(int error) {
    // A close while no step runs comes here too; the close notification follows.
    if (error == 0)
        message("QSL OwnerID", MessageIcon::Stop);
    return true;
}

bool RobotSession::OnKeepAlive(int, std::uint32_t) {
    return true;
}

// Before the command socket opens, a close of the login service ends the whole attempt. Once
// connected, the other services stay up.
void RobotSession::OnQslClose() {
    message("QSL CloseByRemote", MessageIcon::Stop);
    if (!connected_)
        abandonConnect();
}

// --- Listeners ---

// A listener of the session's on the PC's address, taking connections from the robot only.
template <class Bridge>
int RobotSession::openListener(QPointer<Bridge>& listener, const std::string& localAddress,
                               std::uint16_t& port, const char* failure,
                               void (RobotSession::*close)()) {
    // The listener is stored before it opens, so the Close function given can let it go on
    // failure.
    listener = new Bridge(*this);
    // The robot's address is the login connection's peer, so the login client must exist when a
    // listener opens.
    listener->SetRobotAddress(qsl_->PeerAddress());
    const int error = listener->OpenConnection(localAddress, port);
    // On failure the matching Close function releases the listener. For the command service, it
    // also resets the button and status.
    if (error != 0) {
        message(failure, MessageIcon::Stop);
        (this->*close)();
    }
    return error;
}

int RobotSession::OpenVerConnection(const std::string& localAddress, std::uint16_t& port) {
    return openListener(verListener_, localAddress, port,
                        "OpenVerConnection() OpenConnection() error",
                        &RobotSession::CloseVerConnection);
}

int RobotSession::OpenCmdConnection(const std::string& localAddress, std::uint16_t& port) {
    return openListener(cmdListener_, localAddress, port,
                        "OpenCmdConnection() OpenConnection() error",
                        &RobotSession::CloseCmdConnection);
}

int RobotSession::OpenKxftpConnection(const std::string& localAddress, std::uint16_t& port) {
    // Kept apart from openListener because this listener also posts through messages_, and a
    // failure resets the transfer session instead of calling a Close function.
    kxftpListener_ = new CBridgeKxftp(*this);
    kxftpListener_->SetMessages(&messages_);
    kxftpListener_->SetRobotAddress(qsl_->PeerAddress());
    const int error = kxftpListener_->OpenConnection(localAddress, port);
    if (error != 0) {
        message(withCode("Can't open KXFTP connection", error), MessageIcon::Stop);
        ResetKxftpSession();
        return error;
    }
    // Once the transfer listener is up, the status shows the robot's address.
    host_.setStatus(robotAddress_);
    return 0;
}

void RobotSession::CloseCmdConnection() {
    // With the command service gone the robot has nothing left to connect back for.
    connectTimer_.stop();
    letGo(cmdListener_);
    letGo(cmd_);
    // With connected_ false, a later timeout or OnQslClose treats the session as not yet
    // connected.
    connected_ = false;
    host_.setStatus(session::Disconnected);
    executeEnabled_ = false;
    setConnectButton("Connect", true);
}

void RobotSession::CloseVerConnection() {
    letGo(verListener_);
    letGo(ver_);
}

void RobotSession::CloseKxftpConnection() {
    // Logged on: the session goes when it ends after "QUIT", with the robot's reply or close, a
    // failure or the time limit (OnLogOff).
    if (loggedOn_ && kxftp_) {
        // If QUIT cannot be sent, no end will be reported, so the session is reset now.
        if (kxftp_->LogOff() != 0)
            ResetKxftpSession();
    } else {
        ResetKxftpSession();
    }
    // The listener goes either way; an accepted session may still be ending.
    letGo(kxftpListener_);
}

void RobotSession::ResetKxftpSession() {
    letGo(kxftp_);
    loggedOn_ = false;
    // Cleared directly; setConnectButton below tells the host of the change.
    sendFilesEnabled_ = false;
    host_.setStatus(session::LoggedOff);
    setConnectButton("Connect", true);
}

// --- File transfer ---

CKxftpSocket* RobotSession::OnAcceptConnection(int error) {
    if (error != 0) {
        message(withCode("OnAcceptConnection call back error", error), MessageIcon::Stop);
        ResetKxftpSession();
        return nullptr;
    }
    // A later connection from the robot replaces the earlier one, so only one transfer session is
    // kept.
    letGo(kxftp_);
    kxftp_ = new CBridgeKxftp(*this);
    kxftp_->SetTimeLimit(transferTimeLimit_);
    return kxftp_;
}

bool RobotSession::OnOpenConnection(int error) {
    // TimedOut is the PC's own limit and is reported in plain words; other errors carry their
    // code.
    if (error == kxftp::TimedOut) {
        message(TransferTimeLimitMessage);
    } else if (error == 0 && kxftp_) {
        // The same text is given as both of LogOn's arguments.
        const std::string logon = logonText(settings_);
        error = kxftp_->LogOn(logon, logon);
        if (error == 0)
            return true;
        message(withCode("OpenConnection LogOn error", error));
    } else {
        message(withCode("Can't Connect to KORU", error));
    }
    ResetKxftpSession();
    return false;
}

bool RobotSession::OnLogOn(int error) {
    if (error != 0) {
        message(transferError("OnLogOn callback error", error));
        ResetKxftpSession();
        return false;
    }
    // With loggedOn_ set, CloseKxftpConnection sends QUIT instead of dropping the session.
    loggedOn_ = true;
    setSendFiles(true);
    return true;
}

void RobotSession::OnSendFilesButton() {
    setSendFiles(false);
    // While QUIT is under way no upload starts, and the button stays off.
    if (kxftp_ && kxftp_->quitting()) {
        message(DisconnectingMessage, MessageIcon::Information);
        return;
    }
    uploading_ = host_.uploadChoices();
    // pending_ marks the items still to send. It is indexed like session::Uploads and uploading_.
    for (std::size_t i = 0; i < pending_.size(); ++i)
        if (uploading_[i].send)
            pending_[i] = true;
    host_.setLog("Sending\r\n");
    // Nothing also covers a run where no item was chosen. Refused and SessionReset have already
    // posted their message.
    if (startNextUpload(true) == UploadStart::Nothing) {
        message("No file to send", MessageIcon::Information);
        setSendFiles(true);
    }
}

// Tries the first pending item and clears its mark before trying, so a refused item is not
// retried. Example: with items 0 and 2 pending, the first call starts 0, OnSendFile's call starts
// 2, and the next returns Nothing.
RobotSession::UploadStart RobotSession::startNextUpload(bool first) {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (!pending_[i])
            continue;
        pending_[i] = false;
        const session::UploadItem& item = session::Uploads[i];
        const std::string& path = uploading_[i].path;
        if (i == session::ContentFile && path.empty()) {
            message("Invalid mwc file name", MessageIcon::Information);
            return UploadStart::Refused;
        }
        // SendFileToRobot resets the session on most errors. Comparing before and after tells
        // SessionReset apart from a refusal that left the session open.
        const bool hadSession = kxftp_ != nullptr;
        const int result = SendFileToRobot(item.keyword, path);
        // The log line is written whether or not the send started. laterLog, when set, replaces
        // firstLog after the first item.
        host_.appendLog(first || !item.laterLog ? item.firstLog : item.laterLog);
        if (result == 0)
            return UploadStart::Started;
        return hadSession && !kxftp_ ? UploadStart::SessionReset : UploadStart::Refused;
    }
    return UploadStart::Nothing;
}

int RobotSession::SendFileToRobot(const char* keyword, const std::string& path) {
    // This system's paths: the file must name its folder.
    if (!keyword || !*keyword || path.empty() || folderOf(path).empty()) {
        message("Please specify Keyword and File.");
        return kxftp::BadArgument;
    }
    // Without a session the result is NotConnectedError, which takes the error branch below.
    const int result =
        kxftp_ ? kxftp_->SendFile(session::remoteName(keyword, path), path) : NotConnectedError;
    // A file that cannot be opened leaves the session in place, so startNextUpload reports
    // Refused, not SessionReset.
    if (result == kxftp::CannotOpen) {
        message("Cannot Open File: " + path);
    } else if (result != 0) {
        message(withCode("SendFile Error", result), MessageIcon::Stop);
        ResetKxftpSession();
    }
    return result;
}

// Bytes and milliseconds are not used.
bool RobotSession::OnSendFile(int error, std::uint32_t, std::uint32_t) {
    if (error != 0) {
        message(transferError("KXFTP: SendFile callback error", error), MessageIcon::Stop);
        ResetKxftpSession();
        if (error == 426)
            message("426: TransferAborted. Please check MaxFileSize in KXFTP.CFG");
        return false;
    }
    // Started waits for the next callback. Refused leaves the rest pending with the socket open.
    // SessionReset returns false because the session has been let go.
    switch (startNextUpload(false)) {
    case UploadStart::Started:
    case UploadStart::Refused:
        return true;
    case UploadStart::SessionReset:
        return false;
    case UploadStart::Nothing:
        break;
    }
    host_.appendLog("\r\ndone.");
    setSendFiles(true);
    setExecute(false);
    // After the last upload the command socket, if open, is sent session::FileUpdate. Execute
    // stays off until OnCmdReceiveReady finds nothing unsent.
    if (cmd_)
        OnCmdSendButton(session::FileUpdate);
    return true;
}

// Any end of the QUIT exchange, with or without an error, ends the transfer session.
bool RobotSession::OnLogOff(int) {
    ResetKxftpSession();
    return true;
}

void RobotSession::OnKxftpClose() {
    message("KXFTP closed by server", MessageIcon::Information);
    ResetKxftpSession();
}

// --- Commands ---

void RobotSession::OnExecuteButton(int index, const std::string& previewText) {
    setExecute(false);
    // Out of range, Execute is given back at once and nothing is sent.
    if (index < 0 || index >= static_cast<int>(session::Commands.size())) {
        message("Invalid selection", MessageIcon::Information);
        setExecute(true);
        return;
    }
    const std::optional<std::uint32_t> value = session::commandValue(index, previewText);
    if (!value) {
        message(session::BadMwcIdMessage, MessageIcon::Information);
        setExecute(true);
        return;
    }
    OnCmdSendButton(*value);
}

void RobotSession::OnCmdSendButton(std::uint32_t value) {
    // Only the low 16 bits of the counter go out, so after 65,535 it wraps to 0. The counter rises
    // even when the send fails.
    const SemanticsRecord record{static_cast<std::uint16_t>(sendCounter_ & 0xFFFF), value};
    const int result = cmd_ ? cmd_->SendSemantics(&record, 1) : NotConnectedError;
    if (result != 0) {
        message("CKavtpDlg::OnCmdSendButton() SendSemantics() error.");
        CloseCmdConnection();
    }
    ++sendCounter_;
}

CKavCmdSocket* RobotSession::OnCmdAcceptConnection() {
    // A later connection from the robot replaces any earlier command socket.
    letGo(cmd_);
    cmd_ = new CBridgeKavCmd(*this);
    return cmd_;
}

// The command service's connect-back is what counts as connected: the timer stops and the button
// becomes Disconnect.
void RobotSession::OnCmdOpenConnection() {
    connectTimer_.stop();
    host_.setStatus(session::LoggedOn);
    connected_ = true;
    setConnectButton("Disconnect", true);
}

void RobotSession::OnCmdReceiveReady(std::uint32_t) {
    // Execute comes back only when cmd_ reports nothing unsent.
    if (cmd_ && !cmd_->HasUnsent())
        setExecute(true);
}

void RobotSession::OnCmdSocketError(int error) {
    message("KAVTP Command scoket error[" + std::to_string(error) + "] ");
    CloseCmdConnection();
}

void RobotSession::OnCmdClose() {
    CloseCmdConnection();
    message("KAVTP COMMAND port closed by foreign host.");
}

// --- Versions ---

CKavVerSocket* RobotSession::OnVerAcceptConnection() {
    letGo(ver_);
    ver_ = new CBridgeKavVer(*this);
    return ver_;
}

// Opening needs no action; OnVerReceiveReady answers what the robot sends.
void RobotSession::OnVerOpenConnection() {}

// The reply is sent even when the answer is not good; in that case both the command and version
// services close afterwards. count is passed back unchanged as the reply's length.
bool RobotSession::OnVerReceiveReady(const VersionEntry* entries, int count) {
    const kavver::VersionAnswer answer = kavver::answerVersions(
        std::span<const VersionEntry>(entries, static_cast<std::size_t>(count)));
    const int result = ver_ ? ver_->SendVersion(answer.reply.data(), count) : NotConnectedError;
    if (result != 0 || !answer.good) {
        CloseCmdConnection();
        CloseVerConnection();
        message(result != 0 ? "SendVersion() failed" : "KAVTP Version exchange failed.");
        return false;
    }
    return true;
}

// The error's value is not shown in the message.
void RobotSession::OnVerSocketError(int) {
    CloseVerConnection();
    message("KAVTP Version scoket error");
}

void RobotSession::OnVerClose() {
    CloseVerConnection();
    message("KAVTP VERSION port closed by foreign host.");
}
