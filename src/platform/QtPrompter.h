#pragma once
// Messages, questions and file choices shown with Qt's standard dialogs. Each opens over the
// window that asked: the window of the user's latest press, key or drop (the panel whose
// button raised it, the main window for its menus), else the active window, else the parent.
// A message box is centred on that window and kept on its screen.

#include "platform/Prompter.h"

#include <memory>
#include <string>

class AskingWindowTracker;
class QWidget;

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr);
    ~QtPrompter() override;
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const std::string& text, MessageIcon icon) override;
    bool ask(const std::string& text, MessageIcon icon) override;
    std::optional<std::string> chooseFile(const FileDialogOptions& options) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startFolder) override;

    // The window the next box opens over; null when there is none.
    QWidget* askingWindow() const;

private:
    QWidget* parent_;
    std::unique_ptr<AskingWindowTracker> tracker_;
    // The folder of the last file or folder chosen in a dialog, where a folder browser given
    // no folder to start in opens.
    std::string lastFolder_;
};
