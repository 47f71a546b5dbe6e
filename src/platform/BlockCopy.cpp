#include "platform/BlockCopy.h"

#include "platform/FileCalls.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

CopySource::~CopySource() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::error_code CopySource::open(const std::string& path, FileKind kind) {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    size_ = 0;
    int descriptor = -1;
    if (const std::error_code error = openRegularFileForReading(path, descriptor))
        return error;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const std::error_code error = fileCalls::lastError();
        ::close(descriptor);
        return error;
    }
    const auto size = static_cast<std::uint64_t>(std::max<off_t>(status.st_size, 0));
    if (size > largestFileOf(kind)) {
        ::close(descriptor);
        return std::make_error_code(std::errc::file_too_large);
    }
    descriptor_ = descriptor;
    size_ = size;
    return {};
}

CopySource::Copied CopySource::copyTo(std::FILE* target, std::uint64_t most) {
    Copied copied;
    if (descriptor_ < 0) {
        copied.readFailure = std::make_error_code(std::errc::bad_file_descriptor);
        return copied;
    }
    // As large as the whole-file reader's: a file of a few GB takes some ten thousand reads.
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor_, block, sizeof block);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            copied.readFailure = fileCalls::lastError();
            return copied;
        }
        if (got == 0)
            return copied;
        const auto size = static_cast<std::size_t>(got);
        if (size > most - copied.bytes) {
            copied.readFailure = std::make_error_code(std::errc::file_too_large);
            return copied;
        }
        if (std::fwrite(block, 1, size, target) != size) {
            copied.writeFailed = true;
            return copied;
        }
        copied.bytes += size;
    }
}
