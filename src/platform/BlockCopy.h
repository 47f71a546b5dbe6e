#pragma once
// Copying a file's bytes into a stream block by block, for content of any size (archives, the
// files packed into them, copies to the memory card): memory stays the size of one block
// whatever the file's. The source is refused as the whole-file reader refuses it.

#include "platform/WholeFileReading.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

class CopySource {
public:
    CopySource() = default;
    ~CopySource();
    CopySource(const CopySource&) = delete;
    CopySource& operator=(const CopySource&) = delete;

    // Regular files only, and none larger than any of its kind: those give the whole-file
    // reader's reasons, before a byte is read.
    std::error_code open(const std::string& path, FileKind kind);
    // The size the file had when it was opened.
    std::uint64_t size() const { return size_; }

    struct Copied {
        std::uint64_t bytes = 0;
        // The source failed, or passed `most` bytes (file_too_large): nothing more was copied.
        std::error_code readFailure;
        // The stream took fewer bytes than it was given; its error is the stream's own.
        bool writeFailed = false;
    };
    // From where the file stands to its end, however far it has grown since it was opened, as
    // long as that is no more than `most` bytes.
    Copied copyTo(std::FILE* target, std::uint64_t most);

private:
    int descriptor_ = -1;
    std::uint64_t size_ = 0;
};
