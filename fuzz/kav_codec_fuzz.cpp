// Any bytes on the command or version port end in messages read or refused, never outside the
// buffers, and every version answer can be sent back.
#include "link/KavCommand.h"
#include "link/KavVersion.h"
#include "link/WireBytes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte sets the read size, 1 to 32 (40 gives 9); the rest is the port's byte stream.
    const std::size_t readSize = 1 + data[0] % 32;
    ++data;
    --size;
    ReadyReader ready;
    VersionReader versions(wire::tag("APVN"));
    // The stream is cut into chunks of that size, the last possibly shorter, and each chunk is
    // given whole to both readers in turn.
    for (std::size_t at = 0; at < size;) {
        const std::size_t n = std::min(readSize, size - at);
        std::size_t taken = 0, offset = 0;
        // A reader may take only part of what it is offered, so feeding goes on from the offset
        // until the chunk is used up or the reader stops.
        while (offset < n) {
            const ReadyReader::Status status = ready.feed(data + at + offset, n - offset, taken);
            offset += taken;
            if (status == ReadyReader::Status::Stopped)
                break;
        }
        offset = 0;
        while (offset < n) {
            const VersionReader::Status status =
                versions.feed(data + at + offset, n - offset, taken);
            offset += taken;
            if (status == VersionReader::Status::Stopped)
                break;
            // Once a request's entries are read, their count must stay within MaxEntries and the
            // built reply must be 8 bytes plus 12 per answered entry, so 3 entries give 44.
            if (status == VersionReader::Status::Entries) {
                if (versions.entries().size() > kavver::MaxEntries)
                    __builtin_trap();
                const kavver::VersionAnswer answer = kavver::answerVersions(versions.entries());
                kavver::MessageBuffer reply{};
                const int length = kavver::buildVersionReply(
                    std::span<const VersionEntry>(answer.reply.data(), answer.count), reply);
                if (length != static_cast<int>(8 + 12 * answer.count))
                    __builtin_trap();
            }
        }
        at += n;
    }
    return 0;
}
