/*
 * Shows the system's text of a failed operation in a stop message; error codes pass their message.
 */
#include "content/LastError.h"

void ShowLastError(Prompter& prompter, const std::error_code& error) {
    ShowLastError(prompter, error.message());
}

void ShowLastError(Prompter& prompter, const std::string& systemText) {
    prompter.message(systemText, MessageIcon::Stop);
}
