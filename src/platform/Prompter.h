#pragma once
// What the logic asks of the user: messages, Yes/No questions and file choices.
// The windows answer through Qt; tests answer through a recording double.

#include <optional>
#include <string>
#include <utility>

enum class MessageIcon { None, Warning, Stop, Information, Question };

struct FileDialogOptions {
    bool save = false;
    std::string title;
    // The filter as the formats name it: "Pose Files (*.pse)|*.pse|All Files (*.*)|*.*||".
    std::string filter;
    std::string defaultExtension; // without the dot; empty for none
    std::string initialName;
    std::string startFolder;
    bool mustExist = true;    // open dialogs
    bool askOverwrite = true; // save dialogs
};

// A dialog for an existing file, starting in the folder.
inline FileDialogOptions openFileDialog(std::string filter, std::string startFolder) {
    FileDialogOptions options;
    options.filter = std::move(filter);
    options.startFolder = std::move(startFolder);
    options.mustExist = true;
    return options;
}

// A save dialog that asks before replacing a file.
inline FileDialogOptions saveFileDialog(std::string filter, std::string defaultExtension,
                                        std::string initialName, std::string startFolder) {
    FileDialogOptions options;
    options.save = true;
    options.filter = std::move(filter);
    options.defaultExtension = std::move(defaultExtension);
    options.initialName = std::move(initialName);
    options.startFolder = std::move(startFolder);
    options.askOverwrite = true;
    return options;
}

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void message(const std::string& text, MessageIcon icon) = 0;
    // True for Yes. Questions carry the warning icon unless the caller says otherwise.
    virtual bool ask(const std::string& text, MessageIcon icon = MessageIcon::Warning) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> chooseFile(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> chooseFolder(const std::string& title,
                                                    const std::string& startFolder) = 0;
};
