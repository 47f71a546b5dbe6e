/*
 * Builds the command port's CMDP message and reads the robot's RDY messages. A message is an
 * 8-byte header, tag then record count, followed by one 116-byte record each. ReadyReader gathers
 * bytes over any number of feeds until eight are in, then checks the tag and keeps the value from
 * bytes 4 to 7.
 */
#include "link/KavCommand.h"

#include "link/WireBytes.h"

#include <algorithm>
#include <cstring>

namespace kavcmd {

void writeSemanticsRecord(const SemanticsRecord& record, std::uint8_t* out) {
    // Zeroing first sets every byte not written below to 0, including the gaps between fields.
    std::memset(out, 0, RecordSize);
    wire::putU16(out + 0, record.serial);
    wire::putU32(out + 4, 0xFFFFFFFFu);
    wire::putU32(out + 8, 0xFFFFFFFFu);
    out[12] = 0x10;
    out[13] = out[14] = out[15] = 0xFF;
    wire::putU32(out + 16, record.value);
    out[20] = 0x11;
    out[21] = 1;
    out[22] = 2;
    out[23] = 0xFF;
    wire::putU32(out + 24, 0xFFFFFFFFu);
    wire::putU32(out + 44, 0xFFFFFFFFu);
    wire::putU32(out + 48, 0xFFFFFFFFu);
    wire::putU16(out + 52, 0xFFFF);
    wire::putU32(out + 64, 0xFFFFFFFFu);
    wire::putU32(out + 68, 0xFFFFFFFFu);
    out[78] = 1;
}

int buildCommandMessage(std::span<const SemanticsRecord> records, MessageBuffer& out) {
    if (records.size() > MaxRecords)
        return TooManyRecords;
    wire::putU32(out.data(), wire::tag("CMDP"));
    wire::putU32(out.data() + 4, static_cast<std::uint32_t>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i)
        writeSemanticsRecord(records[i], out.data() + HeaderSize + RecordSize * i);
    return static_cast<int>(HeaderSize + RecordSize * records.size());
}

} // namespace kavcmd

ReadyReader::Status ReadyReader::feed(const std::uint8_t* data, std::size_t size,
                                      std::size_t& taken) {
    taken = 0;
    if (stopped_)
        return Status::Stopped;
    // Only what completes the current message is taken, so bytes of the next one stay with the
    // caller.
    const std::size_t n = std::min(buffer_.size() - filled_, size);
    std::memcpy(buffer_.data() + filled_, data, n);
    filled_ += n;
    taken = n;
    if (filled_ < buffer_.size())
        return Status::NeedMore;
    filled_ = 0;
    if (wire::getU32(buffer_.data()) != wire::tag("RDY ")) {
        stopped_ = true;
        return Status::WrongTag;
    }
    value_ = wire::getU32(buffer_.data() + 4);
    return Status::Ready;
}

void ReadyReader::reset() {
    filled_ = 0;
    value_ = 0;
    stopped_ = false;
}
