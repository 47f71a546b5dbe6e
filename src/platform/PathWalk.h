#pragma once
// A path walked as the kernel walks it, and what it leads to: each step is opened from the
// folder opened before it, never by a name walked again, so that what was judged on the way is
// what a save then writes, renames or reads. Links are read where they are found and followed
// as the kernel follows them (at most 40 of them, ".." the real parent of the folder reached);
// but where links in shared folders are guarded, a link in a sticky folder anyone may write (as
// /tmp) is followed only when it is the walker's or the folder owner's: any other user could
// have put it there to turn a save onto a file of the walker's. That is the kernel's own rule
// for such folders, kept here whether or not the kernel is told to keep it.

#include "platform/FileHandle.h"

#include <optional>
#include <string>
#include <system_error>

#include <sys/stat.h>

struct PlantedLink {
    std::string link;
    std::string leadsTo;
};

enum class SharedFolderLinks { Guarded, Followed };

struct WalkedPath {
    // The folder that holds the last name, opened for looking up names only.
    FileHandle folder;
    // How messages and the names of files made beside it call that folder: the path as given
    // where it can be, else the folder's real path.
    std::string folderName;
    // The last name, inside that folder; a link there has been followed.
    std::string name;
    // What the name holds, opened for looking at it only; none where there is nothing yet.
    FileHandle file;
    struct stat status {};
    // Why the walk did not get there: a folder on the way missing or closed, a loop of links,
    // or a planted link (then permission denied).
    std::error_code failure;
    std::optional<PlantedLink> planted;
    int linksFollowed = 0;

    bool exists() const { return file.valid(); }
    // The path of the file reached, for messages.
    std::string target() const;
};

WalkedPath walkPath(const std::string& path, SharedFolderLinks links = SharedFolderLinks::Guarded);

// The file a walk reached, opened again with `flags` (O_RDWR, say): the very file, whatever its
// name holds by now.
int reopen(const WalkedPath& walked, int flags);

// The real path of an open folder, as the system tells it; `otherwise` where it does not.
std::string realPathOf(int folder, const std::string& otherwise);
