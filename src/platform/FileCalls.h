#pragma once
// The system calls that put a written file on disk, in one place so that a test can make any
// one of them fail as a full disk, a broken device or a vanished folder would, or look at the
// folder after each of them. Each returns as its POSIX namesake does, with errno set on failure.

#include "platform/PathWalk.h"

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <system_error>

// The first seven in the order they have always had, which tests index.
enum class FileCall {
    Create,
    Write,
    Seek,
    Sync,
    Close,
    Rename,
    SyncFolder,
    Open,
    Own,
    Attribute,
    Mode,
    Truncate,
    Link,
};

inline constexpr FileCall EveryFileCall[] = {
    FileCall::Create, FileCall::Write,      FileCall::Seek, FileCall::Sync, FileCall::Close,
    FileCall::Rename, FileCall::SyncFolder, FileCall::Open, FileCall::Own,  FileCall::Attribute,
    FileCall::Mode,   FileCall::Truncate,   FileCall::Link};

// The call's name, for tests that walk them.
const char* nameOf(FileCall call);

namespace fileCalls {

// The folders below are open folders (PathWalk.h), and names are names in them.

// A new file `name` in `folder` opened for reading and writing; fails when the name exists.
int createNew(int folder, const char* name, mode_t mode);
// A new file in `folder` that has no name until it is linked; fails where the file system has
// no such files. A call of the same kind as createNew.
int createUnnamed(int folder, mode_t mode);
// The existing file a walk reached, opened again for reading and writing.
int openExisting(const WalkedPath& walked);
int own(int file, uid_t owner, gid_t group);
int setAttribute(int file, const char* name, const void* value, std::size_t size);
int removeAttribute(int file, const char* name);
int setMode(int file, mode_t mode);
int truncate(int file, off_t size);
ssize_t write(int file, const void* bytes, std::size_t size);
// Every byte through write(), or false with errno set.
bool writeAll(int file, const void* bytes, std::size_t size);
off_t seek(int file, off_t offset, int whence);
int sync(int file);
int close(int file);
// Gives an unnamed file the name `name` in `folder`, which must not exist.
int link(int file, int folder, const char* name);
// Renames `from` to `to`, both in `folder`.
int rename(int folder, const char* from, const char* to);
// Makes a rename in the folder durable.
int syncFolder(int folder);

// The failure a call just reported; EIO where it left errno unset.
inline std::error_code lastError() {
    return {errno ? errno : EIO, std::generic_category()};
}

// For tests: the calls of each kind made since the last reset, and injected failures.
void resetCounts();
int countOf(FileCall call);
// The nth call of that kind from now (1 the next) fails with `error`, once.
void failNth(FileCall call, int nth, int error);
// The folders' file system gives no unnamed files, as a memory card's or a share's gives none,
// until the failures are cleared.
void withoutUnnamedFiles();
void clearFailures();
// Called after every call that was made, failed or not, until replaced by an empty one.
void watch(std::function<void(FileCall)> watcher);

} // namespace fileCalls
