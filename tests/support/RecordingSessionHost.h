#pragma once
// The Contents Control panel as the robot session sees it, without a window: the address and
// the Send choices come from fields, and the log and every status shown are kept.

#include "link/RobotSessionHost.h"

#include <string>
#include <vector>

class RecordingSessionHost : public RobotSessionHost {
public:
    std::string robotAddressText() const override { return address; }
    UploadChoices uploadChoices() const override { return choices; }
    void setLog(std::string text) override { log = std::move(text); }
    void appendLog(const std::string& lines) override { log += lines; }
    void setStatus(std::string text) override { statuses.push_back(std::move(text)); }
    void buttonsChanged() override {}

    std::string address = "127.0.0.1";
    UploadChoices choices{};
    std::string log;
    std::vector<std::string> statuses;
};
