#pragma once
// What the robot session needs of the panel it serves: the robot's address, the files "Send
// Files" may send, and the log and status texts it reports through.

#include "link/RobotSessionTables.h"

#include <array>
#include <string>

struct UploadChoice {
    bool send = false;
    std::string path; // empty: the settings name no folder for it
};

using UploadChoices = std::array<UploadChoice, session::UploadCount>;

class RobotSessionHost {
public:
    virtual ~RobotSessionHost() = default;
    virtual std::string robotAddressText() const = 0;
    // In the order of session::Uploads.
    virtual UploadChoices uploadChoices() const = 0;
    virtual void setLog(std::string text) = 0;
    virtual void appendLog(const std::string& lines) = 0;
    virtual void setStatus(std::string text) = 0;
    // A button's caption or enabled state changed.
    virtual void buttonsChanged() = 0;
};
