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

// While one lives, the names that setMotor does not find in the registry are gathered instead
// of told one box each; the outermost, as it ends, tells them in one box. A pose file of many
// entries for joints the robot lacks thus gives one box, not one a name.
class GatheredUnknownJoints {
public:
    GatheredUnknownJoints();
    ~GatheredUnknownJoints();
    GatheredUnknownJoints(const GatheredUnknownJoints&) = delete;
    GatheredUnknownJoints& operator=(const GatheredUnknownJoints&) = delete;
};

// While one lives, setMotor's reports of names not in the registry are dropped: for work that
// applies again poses whose names were already told or gathered, so that no entry counts twice.
class UntoldUnknownJoints {
public:
    UntoldUnknownJoints();
    ~UntoldUnknownJoints();
    UntoldUnknownJoints(const UntoldUnknownJoints&) = delete;
    UntoldUnknownJoints& operator=(const UntoldUnknownJoints&) = delete;
};

// setMotor's report of a name that is not in the registry: told at once, gathered or dropped.
void reportUnknownJoint(const std::string& name);
