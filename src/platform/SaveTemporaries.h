#pragma once
// The names our saves give their files beside a target, where the file system has no unnamed
// files: ".tarvik-" followed by this machine, its boot, the programs it sees (its process
// namespace), the program (its number and when it started), the user saving and a random
// token, each a group of its own. A program killed in the middle of a save leaves its
// temporary behind; a later save into that folder removes exactly those that are provably
// ours: of that exact form, saved by the user, and left by a program of this machine that
// this program sees has ended.

#include <string>
#include <vector>

#include <sys/types.h>

struct WalkedPath;

// A new temporary's name: short whatever the target's, so that it fits the folder's name limit.
std::string newTemporaryName();

// Where a file written in place keeps its old bytes until the new ones are on disk: a name of
// the same form with the file's inode and ".old" after it, which no save removes, since after
// a killed save it holds the only whole copy of the file.
std::string newOldBytesName(ino_t file);

// The old bytes of the file at `path` (links followed) that saves of it, cut short, left: of
// the form above, of this very file, by programs that have ended; found beside the file in the
// folder its path leads to, and wherever the file itself records them (a save through another
// of its names, in another folder, leaves them beside that name).
std::vector<std::string> oldBytesLeftBeside(const std::string& path);
std::vector<std::string> oldBytesLeftBeside(const WalkedPath& file);

// Records on the open file that its old bytes are kept at `kept` (in the folder `folder` is),
// so that any of its names leads to them; and forgets that again. Where the file takes no such
// record, they are found beside the name they were saved by alone.
void recordOldBytes(int file, int folder, const std::string& kept);
void forgetOldBytes(int file, int folder, const std::string& kept);
// The name of that record, which a replacement, another file, does not take over.
extern const char* const OldBytesRecord;

// Removes the temporaries in the open `folder` that ended programs of this user on this machine
// left, root's among them that took the owner of the file they were to replace. Anything else
// stays: a name not of the form, a link, another user's, another machine's or another
// namespace's (on a folder both share), one whose program still runs. A folder this program
// looked into within the minute, and that nothing but its own saves changed since, is not read
// again.
void removeLeftTemporaries(int folder);

// Notes a folder as this program's save into it left it.
void savedInto(int folder);
