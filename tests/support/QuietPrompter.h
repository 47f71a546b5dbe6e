#pragma once
// A prompter for programs that run unattended: messages go nowhere, every question is
// answered No and every dialog is cancelled.

#include "platform/Prompter.h"

#include <optional>
#include <string>

class QuietPrompter : public Prompter {
public:
    void message(const std::string&, MessageIcon) override {}
    bool ask(const std::string&, MessageIcon) override { return false; }
    std::optional<std::string> chooseFile(const FileDialogOptions&) override { return {}; }
    std::optional<std::string> chooseFolder(const std::string&, const std::string&) override {
        return {};
    }
};
