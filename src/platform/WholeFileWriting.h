#pragma once
// A file we write is written whole or not at all: the bytes go to a temporary file in the
// target's folder, synced to disk, which then replaces the target, and the folder is synced.
// A failure of any step leaves the old file as it was (a failed sync of the folder comes after
// the replacement and is reported all the same).
// Where the target is a symbolic link, the file it points to is the target; a replaced file
// keeps its mode.

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

enum class WriteStatus { Written, CannotCreate, CannotWrite };

struct WriteResult {
    WriteStatus status = WriteStatus::Written;
    std::string error; // the system's text of the failure
    explicit operator bool() const { return status == WriteStatus::Written; }
};

// The file a write to `path` replaces: a symbolic link is followed to the file it names, which
// need not exist yet; a loop of links ends at the last one tried, whose write then fails.
std::string writeTargetOf(const std::string& path);

WriteResult writeFileWhole(const std::string& path, std::string_view bytes);

// For a work file of a name of its own, which the caller then moves over `target`: `bytes`
// written to `path` itself, with the mode of an existing target, and synced to disk; on
// failure no file is left there.
WriteResult writeWorkFile(const std::string& path, std::string_view bytes,
                          const std::string& target);
// Renames the work file over the target and syncs the folder.
std::error_code replaceWithWorkFile(const std::string& work, const std::string& target);

// The temporary file of a whole write, for writers that stream their bytes: a new file beside
// the file a write to a path replaces, with that file's mode when it exists. Committing renames
// it over the target; dropped uncommitted, it is removed and the target stays as it was.
class TemporaryBeside {
public:
    TemporaryBeside() = default;
    ~TemporaryBeside();
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    // Opened for reading too, so that a writer may mend what it wrote before. The temporary's
    // name is short whatever the target's, so any name the folder takes can be saved.
    WriteResult create(const std::string& path);
    std::FILE* file() const { return file_; }
    // Fails when any write, flush or seek of the file failed, or the sync, close or rename
    // does; the temporary is then removed. The folder is synced after the rename.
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
    void discard();

    std::string target_;
    std::string temporary_;
    Stream stream_;
    std::FILE* file_ = nullptr;
};
