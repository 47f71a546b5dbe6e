#pragma once
// The temporary files our saves write beside their targets, ".tarvik-<pid>-<n>-<try>", each
// locked by its save while it is open. A program killed in the middle of a save leaves its
// temporary behind; a later save into that folder removes the ones no running save can own.

#include <string>

// A new temporary's name in `folder`: short whatever the target's, so that it fits the
// folder's name limit; `attempt` counts the names tried for one save.
std::string newTemporaryName(const std::string& folder, int attempt);

// Marks a temporary open at `handle` as in use until it is closed.
void holdTemporary(int handle);

// Removes the temporaries of ours in `folder` that no running save owns: not locked, and
// unchanged for a minute when the program that named them no longer runs, or for an hour when
// its number now belongs to another program. A temporary that is locked, a link, or not ours
// stays. A folder this program looked into within the minute, and that nothing but its own
// saves changed since, is not read again.
void removeLeftTemporaries(const std::string& folder);

// Notes a folder as this program's save into it left it.
void savedInto(const std::string& folder);
