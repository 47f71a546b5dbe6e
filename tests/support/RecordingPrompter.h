#pragma once
// A prompter that records every message and question and answers from a script.

#include "platform/Prompter.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class RecordingPrompter : public Prompter {
public:
    struct Entry {
        enum Kind { Message, Question, File, Folder } kind;
        std::string text; // message or question text, dialog title or filter
        MessageIcon icon = MessageIcon::None;
        bool operator==(const Entry&) const = default;
    };

    void message(const std::string& text, MessageIcon icon) override;
    bool ask(const std::string& text, MessageIcon icon) override;
    std::optional<std::string> chooseFile(const FileDialogOptions& options) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startFolder) override;

    // Scripted answers, taken in order; when none is left a question is answered No
    // and a dialog is cancelled.
    std::deque<bool> answers;
    std::deque<std::optional<std::string>> files;
    std::deque<std::optional<std::string>> folders;

    std::vector<Entry> entries;
    std::vector<FileDialogOptions> fileDialogs;
    std::vector<std::string> folderStarts;

    // The texts of the messages and questions only, in order.
    std::vector<std::string> texts() const;
    void clear();
};
