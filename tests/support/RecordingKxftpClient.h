#pragma once
// A file-transfer client without a socket: each command line it sends and every callback it
// makes are recorded, and each callback answers from a setting.

#include "link/KxftpClient.h"
#include "support/ClientCallbacks.h"

#include <cstdint>
#include <string>
#include <vector>

class RecordingKxftpClient : public KxftpClient, public ClientCallbacks {
public:
    using Call = ClientCall;

    RecordingKxftpClient() { accepted(); }

    bool OnOpenConnection(int error) override { return record("OnOpenConnection", error); }
    bool OnLogOn(int error) override { return record("OnLogOn", error); }
    bool OnSendFile(int error, std::uint32_t bytes, std::uint32_t) override {
        return record("OnSendFile", error, bytes);
    }
    bool OnLogOff(int error) override { return record("OnLogOff", error); }
    void OnClose(int error) override { record("OnClose", error); }

    bool feed(const std::string& bytes) { return receiveBytes(bytes.data(), bytes.size()); }
    // What SendFile does once the file and the data listener are ready.
    int upload(const std::string& remoteName, const std::string& portArgument = "127,0,0,1,4,1") {
        return startUpload(remoteName, portArgument);
    }
    void finishData(std::uint32_t bytes) { setTransferred(bytes, 5); }
    void enter(State state) { setState(state); }

    std::vector<std::string> sent;
    int sendResult = 0;
    int transfersBegun = 0;
    int controlEnds = 0;
    int dataCloses = 0;
    int steps = 0; // each time the time limit would start again or stop
    bool limitRunning = false;

protected:
    int SendCommand(const std::string& line) override {
        sent.push_back(line);
        return sendResult;
    }
    int beginTransfer() override {
        ++transfersBegun;
        return 0;
    }
    int endControl() override {
        ++controlEnds;
        return 0;
    }
    void CloseDataSockets() override { ++dataCloses; }
    void startTimeLimit() override {
        ++steps;
        limitRunning = true;
    }
    void stopTimeLimit() override {
        ++steps;
        limitRunning = false;
    }
};
