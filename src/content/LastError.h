#pragma once
// The system's text of a failed file operation, shown with the stop icon. Needs no panel:
// the batch tools of the document use it as the content commands do.

#include "platform/Prompter.h"

#include <string>
#include <system_error>

void ShowLastError(Prompter& prompter, const std::error_code& error);
// For failures already turned into the system's text (as the whole-file writes report them).
void ShowLastError(Prompter& prompter, const std::string& systemText);
