#pragma once
// Messages, questions and file choices shown with Qt's standard dialogs.

#include "platform/Prompter.h"

class QWidget;

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const std::string& text, MessageIcon icon) override;
    bool ask(const std::string& text, MessageIcon icon) override;
    std::optional<std::string> chooseFile(const FileDialogOptions& options) override;
    std::optional<std::string> chooseFolder(const std::string& title,
                                            const std::string& startFolder) override;

private:
    QWidget* parent_;
};
