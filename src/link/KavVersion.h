#pragma once
// The version port: the robot announces the versions it speaks ("APVN"), the PC answers one
// entry for each ("APVR") by the local table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct VersionEntry {
    std::uint32_t type = 0;
    std::uint16_t x = 0; // ignored on receipt; 256 in replies
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    std::uint16_t c = 0;
    bool operator==(const VersionEntry&) const = default;
};

namespace kavver {

inline constexpr std::size_t EntrySize = 12;
inline constexpr std::size_t MaxEntries = 16;
inline constexpr std::size_t HeaderSize = 8;
inline constexpr std::size_t MaxMessageSize = HeaderSize + EntrySize * MaxEntries;
inline constexpr std::uint16_t ReplyX = 256;
inline constexpr std::uint16_t Refused = 0xFFFF;

inline constexpr int WrongTag = -1;
inline constexpr int TooManyToSend = -2;
inline constexpr int TooManyEntries = -3;
inline constexpr int Closed = -4;

using MessageBuffer = std::array<std::uint8_t, MaxMessageSize>;

// The versions this system speaks: type 0 is 4.2.0, type 1 is 3.1.0; any other type is taken
// as received.
VersionEntry localVersion(const VersionEntry& received);

struct VersionAnswer {
    std::array<VersionEntry, MaxEntries> reply;
    std::size_t count = 0;
    bool good = true;
};

// a and b must match the local table, c must be at least the local one.
VersionAnswer answerVersions(std::span<const VersionEntry> received);

// "APVR" with the entries, or TooManyToSend with nothing written.
int buildVersionReply(std::span<const VersionEntry> entries, MessageBuffer& out);
// "APVN" as the robot sends it, for its stand-ins; the count is written as given.
std::size_t buildVersionAnnouncement(std::span<const VersionEntry> entries, std::uint32_t count,
                                     MessageBuffer& out);

void writeVersionEntry(const VersionEntry& entry, std::uint8_t* out);
VersionEntry readVersionEntry(const std::uint8_t* in);

} // namespace kavver

// Collects the robot's "APVN" messages: a header, then its entries. A wrong tag is reported
// and the next header awaited; more than 16 entries ends reading.
class VersionReader {
public:
    enum class Status { NeedMore, Entries, WrongTag, TooMany, Stopped };

    explicit VersionReader(std::uint32_t tag);
    Status feed(const std::uint8_t* data, std::size_t size, std::size_t& taken);
    std::span<const VersionEntry> entries() const { return {entries_.data(), count_}; }
    // Bytes still missing from the current header or entries; 0 once reading has ended.
    std::size_t wanted() const { return stopped_ ? 0 : expected_ - filled_; }
    void reset();

private:
    std::uint32_t tag_;
    std::array<std::uint8_t, kavver::MaxMessageSize> buffer_{};
    std::array<VersionEntry, kavver::MaxEntries> entries_{};
    std::size_t count_ = 0;
    std::size_t filled_ = 0;
    std::size_t expected_ = kavver::HeaderSize;
    bool headerComplete_ = false;
    bool stopped_ = false;
};
