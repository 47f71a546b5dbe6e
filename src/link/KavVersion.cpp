/*
 * Answers the version port. answerVersions checks each announced entry against localVersion and
 * fills the reply. writeMessage lays out a tag, a count and 12-byte entries for both APVR and
 * APVN. VersionReader assembles announcements across feeds, first the 8-byte header, whose count
 * sizes the entry part that follows.
 */
#include "link/KavVersion.h"

#include "link/WireBytes.h"

#include <algorithm>
#include <cstring>

namespace kavver {

VersionEntry localVersion(const VersionEntry& received) {
    switch (received.type) {
    case 0:
        return {0, ReplyX, 4, 2, 0};
    case 1:
        return {1, ReplyX, 3, 1, 0};
    default:
        // Echoing the received numbers means an unknown type always passes the checks in
        // answerVersions.
        return {received.type, ReplyX, received.a, received.b, received.c};
    }
}

VersionAnswer answerVersions(std::span<const VersionEntry> received) {
    VersionAnswer answer;
    // Slots past count keep type 0 with every number refused.
    answer.reply.fill({0, Refused, Refused, Refused, Refused});
    // Entries after the sixteenth get no answer and do not make the answer bad.
    answer.count = std::min(received.size(), MaxEntries);
    for (std::size_t i = 0; i < answer.count; ++i) {
        const VersionEntry& in = received[i];
        const VersionEntry local = localVersion(in);
        VersionEntry& out = answer.reply[i];
        out.type = in.type;
        out.x = ReplyX;
        // A mismatch puts Refused in that field and marks the answer bad: type 0 received as 4.2.5
        // answers 4.2.0 and stays good, while 4.3.0 answers 4, 0xFFFF, 0.
        out.a = local.a == in.a ? local.a : Refused;
        out.b = local.b == in.b ? local.b : Refused;
        out.c = local.c <= in.c ? local.c : Refused;
        if (local.a != in.a || local.b != in.b || local.c > in.c)
            answer.good = false;
    }
    return answer;
}

void writeVersionEntry(const VersionEntry& entry, std::uint8_t* out) {
    wire::putU32(out, entry.type);
    wire::putU16(out + 4, entry.x);
    wire::putU16(out + 6, entry.a);
    wire::putU16(out + 8, entry.b);
    wire::putU16(out + 10, entry.c);
}

VersionEntry readVersionEntry(const std::uint8_t* in) {
    return {wire::getU32(in), wire::getU16(in + 4), wire::getU16(in + 6), wire::getU16(in + 8),
            wire::getU16(in + 10)};
}

namespace {

std::size_t writeMessage(std::uint32_t tag, std::span<const VersionEntry> entries,
                         std::uint32_t count, MessageBuffer& out) {
    wire::putU32(out.data(), tag);
    wire::putU32(out.data() + 4, count);
    // The count field is written as given, while at most 16 entries follow it.
    const std::size_t n = std::min(entries.size(), MaxEntries);
    for (std::size_t i = 0; i < n; ++i)
        writeVersionEntry(entries[i], out.data() + HeaderSize + EntrySize * i);
    return HeaderSize + EntrySize * n;
}

} // namespace

int buildVersionReply(std::span<const VersionEntry> entries, MessageBuffer& out) {
    if (entries.size() > MaxEntries)
        return TooManyToSend;
    return static_cast<int>(
        writeMessage(wire::tag("APVR"), entries, static_cast<std::uint32_t>(entries.size()), out));
}

std::size_t buildVersionAnnouncement(std::span<const VersionEntry> entries, std::uint32_t count,
                                     MessageBuffer& out) {
    return writeMessage(wire::tag("APVN"), entries, count, out);
}

} // namespace kavver

VersionReader::VersionReader(std::uint32_t tag) : tag_(tag) {}

VersionReader::Status VersionReader::feed(const std::uint8_t* data, std::size_t size,
                                          std::size_t& taken) {
    taken = 0;
    if (stopped_)
        return Status::Stopped;
    for (;;) {
        // Copies only up to the end of the current part, so one feed can finish a header and carry
        // on into its entries on the next pass.
        const std::size_t n = std::min(expected_ - filled_, size - taken);
        std::memcpy(buffer_.data() + filled_, data + taken, n);
        filled_ += n;
        taken += n;
        if (filled_ < expected_)
            return Status::NeedMore;
        if (headerComplete_) {
            // The entry count comes from the size: 8 + 12 × 3 = 44 bytes gives 3.
            count_ = (expected_ - kavver::HeaderSize) / kavver::EntrySize;
            for (std::size_t i = 0; i < count_; ++i)
                entries_[i] = kavver::readVersionEntry(buffer_.data() + kavver::HeaderSize +
                                                       kavver::EntrySize * i);
            filled_ = 0;
            expected_ = kavver::HeaderSize;
            headerComplete_ = false;
            return Status::Entries;
        }
        // A wrong tag drops the header just read, and the next 8 bytes are read as a new header.
        if (wire::getU32(buffer_.data()) != tag_) {
            filled_ = 0;
            return Status::WrongTag;
        }
        const std::uint32_t count = wire::getU32(buffer_.data() + 4);
        if (count > kavver::MaxEntries) {
            stopped_ = true;
            return Status::TooMany;
        }
        headerComplete_ = true;
        // A count of 0 makes expected equal filled, so the next pass reports Entries with none.
        expected_ = kavver::HeaderSize + kavver::EntrySize * count;
    }
}

void VersionReader::reset() {
    count_ = 0;
    filled_ = 0;
    expected_ = kavver::HeaderSize;
    headerComplete_ = false;
    stopped_ = false;
}
