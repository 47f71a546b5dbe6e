#pragma once
// The system calls that put a written file on disk, in one place so that a test can make any
// one of them fail as a full disk, a broken device or a vanished folder would. Each returns as
// its POSIX namesake does, with errno set on failure.

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <system_error>

enum class FileCall { Create, Write, Seek, Sync, Close, Rename, SyncFolder };

inline constexpr FileCall EveryFileCall[] = {FileCall::Create,    FileCall::Write, FileCall::Seek,
                                             FileCall::Sync,      FileCall::Close, FileCall::Rename,
                                             FileCall::SyncFolder};

namespace fileCalls {

// A new file opened for reading and writing; fails when the path exists.
int createNew(const char* path, mode_t mode);
ssize_t write(int file, const void* bytes, std::size_t size);
off_t seek(int file, off_t offset, int whence);
int sync(int file);
int close(int file);
int rename(const char* from, const char* to);
// Makes a rename in the folder durable.
int syncFolder(const char* folder);

// The failure a call just reported; EIO where it left errno unset.
inline std::error_code lastError() {
    return {errno ? errno : EIO, std::generic_category()};
}

// For tests: the calls of each kind made since the last reset, and one injected failure.
void resetCounts();
int countOf(FileCall call);
// The nth call of that kind from now (1 the next) fails with `error`, once.
void failNth(FileCall call, int nth, int error);
void clearFailures();

} // namespace fileCalls
