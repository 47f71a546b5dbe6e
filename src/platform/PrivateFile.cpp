/*
 * Makes a file open only to this program, and then places it or removes it. create keeps its own
 * copy of the folder and tries an unnamed file first, falling back to a freshly named temporary.
 * giveName, moveTo and nameAs put the file in place and then clear name_ and folder_. This means
 * drop, which the destructor also runs, removes only a name the object still holds. create must
 * come before any other call.
 */
#include "platform/PrivateFile.h"

#include "platform/FileCalls.h"
#include "platform/SaveTemporaries.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// What a file system without unnamed files answers, old kernels included.
bool noUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// Tries a few fresh names: a random token makes a clash all but impossible.
constexpr int NameTries = 8;

} // namespace

PrivateFile::~PrivateFile() {
    drop();
}

std::error_code PrivateFile::create(int folder, mode_t mode) {
    drop();
    // The object keeps its own copy of the folder, closed on exec, so a caller that closes its
    // handle doesn't cut off the later link, rename or unlink.
    folder_.reset(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (!folder_.valid())
        return fileCalls::lastError();
    handle_ = fileCalls::createUnnamed(folder_.get(), mode);
    if (handle_ >= 0)
        return {};
    // Only the answers meaning "no unnamed files here" fall back to a named temporary. Any other
    // failure, such as permission denied, is returned as it is.
    if (!noUnnamedFiles(errno))
        return fileCalls::lastError();
    for (int attempt = 0; attempt < NameTries; ++attempt) {
        const std::string name = newTemporaryName();
        handle_ = fileCalls::createNew(folder_.get(), name.c_str(), mode);
        if (handle_ >= 0) {
            name_ = name;
            return {};
        }
        // Only a clash with an existing name is worth another try. After eight clashes the last
        // EEXIST is returned.
        if (errno != EEXIST)
            break;
    }
    return fileCalls::lastError();
}

std::error_code PrivateFile::giveName() {
    if (!name_.empty())
        return {};
    for (int attempt = 0; attempt < NameTries; ++attempt) {
        const std::string name = newTemporaryName();
        if (fileCalls::link(handle_, folder_.get(), name.c_str()) == 0) {
            name_ = name;
            return {};
        }
        if (errno != EEXIST)
            break;
    }
    return fileCalls::lastError();
}

std::error_code PrivateFile::moveTo(const std::string& name) {
    if (const std::error_code unnamed = giveName())
        return unnamed;
    if (fileCalls::rename(folder_.get(), name_.c_str(), name.c_str()) != 0)
        return fileCalls::lastError();
    name_.clear();
    folder_.reset();
    return {};
}

std::error_code PrivateFile::nameAs(const std::string& name) {
    // An unnamed file is linked straight to the name, while a named temporary is renamed to it.
    if (name_.empty() ? fileCalls::link(handle_, folder_.get(), name.c_str()) != 0
                      : fileCalls::rename(folder_.get(), name_.c_str(), name.c_str()) != 0)
        return fileCalls::lastError();
    name_.clear();
    folder_.reset();
    return {};
}

std::error_code PrivateFile::close() {
    if (handle_ < 0)
        return {};
    const int handle = handle_;
    // handle_ is cleared before the close, so a failed close is never closed again by drop.
    handle_ = -1;
    if (fileCalls::close(handle) != 0)
        return fileCalls::lastError();
    return {};
}

void PrivateFile::drop() {
    if (handle_ >= 0)
        ::close(handle_);
    handle_ = -1;
    // The name is unlinked only while the folder is still held. After a move both are cleared, so
    // the placed file stays.
    if (!name_.empty() && folder_.valid())
        ::unlinkat(folder_.get(), name_.c_str(), 0);
    name_.clear();
}
