#pragma once
// A file we write is written whole or not at all, and stays the file the user had: the bytes go
// to a new file in the target's folder, open to no one the target is closed to, synced to disk,
// which then replaces the target, and the folder is synced. The new file takes the old one's
// owner, group, extended attributes (ACLs among them) and mode. Where it can't (the user saving
// is not root and the file is another's), or the file has other names, or a sticky folder
// forbids replacing it, the file is written in place, its old bytes kept beside it until the new
// ones are on disk and put back if the write fails. Where the file system allows, the new file
// has no name until it is complete, so a save that is killed leaves nothing.
// Before a byte is written, a save refuses what an open for writing would refuse. A failure up
// to the replacement leaves the old file as it was; after it the save is done, and a folder
// that could not be synced is only a warning.
// Where the target is a symbolic link, the file it points to is the target; but a link in a
// sticky folder anyone may write is followed only when it is the saver's or the folder owner's.
// The path is walked once, as the kernel walks it (PathWalk.h), and the checks, the new file,
// the rename and the write in place all act on the folder and the file that walk opened.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

enum class WriteStatus {
    Written,
    CannotCreate,
    CannotWrite,
    // The complete new file could not be put in the target's place.
    CannotReplace,
};

struct WriteResult {
    WriteStatus status = WriteStatus::Written;
    std::string error; // the system's text of the failure
    // Written, but the folder could not be synced after the replacement: the system's text.
    // The save is done; the file may not yet be safe on disk.
    std::string notYetSafe;
    // Written in place, but the copy of the old bytes kept meanwhile could not be removed:
    // where it stays, and the system's text.
    std::string oldBytesLeft;
    std::string oldBytesLeftReason;
    // Copies of the file's old bytes that earlier saves of it, cut short, left beside it.
    std::vector<std::string> cutShortOldBytes;
    explicit operator bool() const { return status == WriteStatus::Written; }
};

// What the user is told, with the warning icon, of a save whose folder could not be synced.
std::string notYetSafeMessage(const std::string& path, const std::string& reason);
// What the user is told, with the warning icon, of old bytes of the file at `path` that a save
// cut short left in `kept`.
std::string cutShortSaveMessage(const std::string& path, const std::string& kept);
// Every warning of a written file, each with the warning icon: the folder not synced, old
// bytes left beside it.
std::vector<std::string> writtenWarnings(const std::string& path, const WriteResult& written);

// The file a write to `path` replaces: a symbolic link is followed to the file it names, which
// need not exist yet; `path` itself where no link leads on or the walk ends short of a file.
std::string writeTargetOf(const std::string& path);

// Why a save to `path` is refused before a byte is written, as an open for writing refuses it
// (the user may not write the file or its folder, the links loop, a folder or a device is in
// the way), or a link on the way that another user planted in a shared folder; empty when the save
// may go on. Every write below asks it first; a save that has work to do before its write asks it
// before that work.
std::error_code saveRefusal(const std::string& path);
// What the user is told of that refusal: the system's text, or for a link that another user
// planted in a shared folder, which link it is and where it leads.
std::string saveRefusalText(const std::string& path, const std::error_code& refusal);
// The file a save to `path` replaces as a question names it: the path, and where it is a link,
// the file it leads to.
std::string replacedFileName(const std::string& path);
// The part of that refusal that is the folder's: why no new file can be made beside the file a
// write to `path` replaces; empty when one can.
std::error_code folderRefusal(const std::string& path);

WriteResult writeFileWhole(const std::string& path, std::string_view bytes);
// The same for a copy of `source`: a new file takes the source's mode, an existing one keeps
// its own.
WriteResult writeCopyWhole(const std::string& path, std::string_view bytes,
                           const std::string& source);

// The new file of a whole write, for writers that stream their bytes: a new file beside the
// file a write to a path replaces, or that file itself where it is written in place. Committing
// puts it in place; dropped uncommitted, it is removed (or the old bytes are put back) and the
// target stays as it was.
class TemporaryBeside {
public:
    TemporaryBeside();
    ~TemporaryBeside();
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    // Opened for reading too, so that a writer may mend what it wrote before. A temporary's
    // name is short whatever the target's, so any name the folder takes can be saved. A new
    // target takes the mode of `modeSource` when one is given. Refused as saveRefusal says.
    WriteResult create(const std::string& path, const std::string& modeSource = {});
    std::FILE* file() const { return file_; }
    // Fails when any write, flush or seek of the file failed, or the sync, close or rename
    // does; the temporary is then removed, or the old bytes put back. The folder is synced
    // after the rename.
    WriteResult commit();
    // The system's text of the first failed call of the stream; empty while none failed.
    std::string streamFailure() const;

    // What the stream's calls reach: the file and the first failure of any of them, kept so
    // that an error the writer did not look at still fails the commit.
    struct Stream {
        int handle = -1;
        int error = 0;
    };

private:
    struct Work;

    void discard();

    Stream stream_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<Work> work_;
};
