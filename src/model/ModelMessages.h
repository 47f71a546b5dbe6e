#pragma once
// Where the robot model's messages go. The joint operations are class operations that the
// document, the panels and the robot link call without a model in hand, so the model shares
// one prompter; the program sets its own, tests a recording one.

#include "platform/Prompter.h"

#include <string>

// Null drops the messages.
void setModelPrompter(Prompter* prompter);
Prompter* modelPrompter();
void showModelMessage(const std::string& text, MessageIcon icon);
