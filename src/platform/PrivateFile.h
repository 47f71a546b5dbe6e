#pragma once
// A new file in a folder, open to no one but the program that made it from its creation on:
// unnamed until it is complete where the file system gives unnamed files, so that a program
// killed meanwhile leaves nothing; elsewhere under a temporary's name (SaveTemporaries.h).
// Dropped before it is placed, it leaves nothing either.

#include "platform/FileHandle.h"

#include <string>
#include <sys/types.h>
#include <system_error>

class PrivateFile {
public:
    PrivateFile() = default;
    ~PrivateFile();
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;

    // The file opened for reading and writing in the open `folder`, its permission bits `mode`
    // under the umask.
    std::error_code create(int folder, mode_t mode);
    int handle() const { return handle_; }

    // Gives an unnamed file a temporary's name; a named one keeps its own.
    std::error_code giveName();
    // Puts the file, named first, at `name` in its folder, replacing what is there; the file is
    // then no longer this object's to remove.
    std::error_code moveTo(const std::string& name);
    // Gives the file the name `name` in its folder, which must not exist, in one step: a save
    // killed meanwhile leaves it under no other name. The file is then no longer this object's
    // to remove.
    std::error_code nameAs(const std::string& name);
    // Closes the file; a close that fails is reported, the file is closed all the same.
    std::error_code close();
    // Closes and removes the file unless it was moved into place.
    void drop();

private:
    FileHandle folder_;
    std::string name_;
    int handle_ = -1;
};
