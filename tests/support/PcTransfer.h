#pragma once
// The PC's whole file-transfer side as the robot session drives it, for the tests: a listener
// whose session logs on when greeted, uploads each file in turn from the last callback, then
// logs off. Every callback is recorded.

#include "link/CKxftpSocket.h"
#include "link/LinkSecrets.h"
#include "support/ClientCallbacks.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class PcSession;

// The listener, and the PC's whole side: each step started from the last callback.
class PcTransfer : public CKxftpSocket {
public:
    CKxftpSocket* OnAcceptConnection(int error) override;
    std::vector<ClientCall> calls;
    std::unique_ptr<PcSession> session;
    std::vector<std::pair<std::string, std::string>> uploads; // remote name, local path
    std::string logon = linksecrets::DefaultLogonText;
    int accepts = 0;
    int closes = 0;
    int timeLimitMs = kxftp::DefaultTimeLimitMs;
    bool logOffWhenDone = true; // else the test says when
};

class PcSession : public CKxftpSocket {
public:
    explicit PcSession(PcTransfer& pc) : pc_(pc) {}
    bool OnOpenConnection(int error) override {
        log("OnOpenConnection", error);
        if (error == 0)
            LogOn(pc_.logon, pc_.logon);
        return true;
    }
    bool OnLogOn(int error) override {
        log("OnLogOn", error);
        if (error == 0)
            next();
        return true;
    }
    bool OnSendFile(int error, std::uint32_t bytes, std::uint32_t) override {
        log("OnSendFile", error, bytes);
        if (error == 0)
            next();
        return true;
    }
    bool OnLogOff(int error) override { return log("OnLogOff", error); }
    void OnClose(int) override {
        ++pc_.closes;
        log("OnClose", 0);
    }

private:
    void next() {
        if (sent_ == pc_.uploads.size()) {
            if (pc_.logOffWhenDone)
                LogOff();
            return;
        }
        const auto& [remote, local] = pc_.uploads[sent_++];
        const int result = SendFile(remote, local);
        if (result != 0)
            log("SendFile", result);
    }
    bool log(const char* name, int error, std::uint32_t bytes = 0) {
        pc_.calls.push_back({name, error, bytes});
        return true;
    }

    PcTransfer& pc_;
    std::size_t sent_ = 0;
};

inline CKxftpSocket* PcTransfer::OnAcceptConnection(int error) {
    ++accepts;
    if (error != 0)
        return nullptr;
    session = std::make_unique<PcSession>(*this);
    session->SetTimeLimit(timeLimitMs);
    return session.get();
}
