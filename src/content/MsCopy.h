#pragma once
// "MS Copy": the compiled content file and the three archives from the folders "Make Files"
// wrote them to, into the robot's folder tree on the memory card. Each archive goes to the
// user folder or the system folder as its archive kind says. No folder is created: a card
// without the tree fails.

#include "content/ContentLog.h"
#include "content/ContentSettings.h"
#include "platform/Prompter.h"

#include <string>

enum class MsCopyOutcome {
    Done,        // every chosen item copied; the log ends with "\r\ndone."
    Aborted,     // a copy failed: the system's text, then the item's "Aborted." line
    UnknownKind, // an archive kind other than system or user: its message, nothing more
    NoDrive,     // no memory-card drive set: nothing copied
};

// The log is replaced by "Copying... \r\n" and grows item by item. The caller disables its
// button before and enables it again after, whatever the outcome.
MsCopyOutcome runMsCopy(const ContentSettings& settings, ContentLog& log, Prompter& prompter);

// Where an archive goes below the drive root, in the card's own '\' form; empty for an
// archive kind that is neither system nor user.
std::string msCopyTarget(int vdaKindCode, int archiveKind);
