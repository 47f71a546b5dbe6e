#include "model/ModelMessages.h"

namespace {
Prompter* currentPrompter = nullptr;
}

void setModelPrompter(Prompter* prompter) {
    currentPrompter = prompter;
}

Prompter* modelPrompter() {
    return currentPrompter;
}

void showModelMessage(const std::string& text, MessageIcon icon) {
    if (currentPrompter)
        currentPrompter->message(text, icon);
}
