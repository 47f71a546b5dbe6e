#pragma once
// A file written where it is, for a save whose new file could not be the file the user had (it
// has other names, or an owner the user saving can't give a new file): the old bytes are kept
// beside it, synced, before the file is emptied; once the new bytes are on disk they go, and a
// write that fails puts them back. A save killed meanwhile leaves them beside the file, under a
// name that says which file they are of (SaveTemporaries.h), open to whoever may read it, and
// recorded on the file, so that its other names lead to them too.

#include "platform/FileHandle.h"

#include <string>
#include <system_error>

struct WalkedPath;

class InPlaceWrite {
public:
    InPlaceWrite() = default;
    // Puts the old bytes back unless the write was finished.
    ~InPlaceWrite();
    InPlaceWrite(const InPlaceWrite&) = delete;
    InPlaceWrite& operator=(const InPlaceWrite&) = delete;

    // Takes the file the walk reached, open for reading and writing as `file`, keeps its old
    // bytes beside it in its folder, readable as the file is, and empties it for the new ones;
    // on failure the file is as it was and nothing is left beside it.
    std::error_code begin(FileHandle file, const WalkedPath& walked);
    // Where the new bytes go.
    int handle() const { return handle_.get(); }
    // The new bytes are on disk once this succeeds, and the old ones are removed.
    std::error_code finish();
    // After a finish, old bytes that could not be removed: where they stay, and why.
    struct Left {
        std::string path;
        std::string reason;
    };
    const Left& left() const { return left_; }
    // Puts the old bytes back and removes them; what the user is to be told beyond the write's
    // failure: empty, or where the old bytes stay when they could not be put back.
    std::string putBack();

private:
    std::string keptPath() const;
    void removeOldBytes();

    FileHandle folder_;
    std::string folderName_;
    // The file, kept open after the writing handle is closed, to put the old bytes back into.
    FileHandle file_;
    FileHandle handle_;
    std::string oldBytes_; // their name in the folder
    Left left_;
};
