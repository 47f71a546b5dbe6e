/*
 * Owns one descriptor for the copy's source: open() closes any earlier one and lets openFileOfKind
 * fill the descriptor and size, then copyTo streams blocks from it into a stdio stream, counting
 * only what the stream took.
 */
#include "platform/BlockCopy.h"

#include <unistd.h>

CopySource::~CopySource() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

std::error_code CopySource::open(const std::string& path, FileKind kind) {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    return openFileOfKind(path, kind, descriptor_, size_);
}

CopySource::Copied CopySource::copyTo(std::FILE* target, std::uint64_t most) {
    Copied copied;
    if (descriptor_ < 0) {
        copied.readFailure = std::make_error_code(std::errc::bad_file_descriptor);
        return copied;
    }
    copied.readFailure = readBlocks(descriptor_, most, [&](std::string_view block) {
        // A short write stops the block reader by returning false, and that block's bytes are not
        // counted.
        if (std::fwrite(block.data(), 1, block.size(), target) != block.size()) {
            copied.writeFailed = true;
            return false;
        }
        copied.bytes += block.size();
        return true;
    });
    return copied;
}
