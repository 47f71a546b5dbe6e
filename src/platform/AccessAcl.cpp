/*
 * Rewrites a POSIX access ACL, kept as a version word followed by eight-byte little-endian entries
 * of tag, permission bits and id, so that one more user may read. The entries are parsed, or built
 * from the mode's three permission triplets. The mask is folded into the group class, and the
 * reader's entry is added or widened. A fresh mask is then made from the group class, and the list
 * is sorted and encoded again.
 */
#include "platform/AccessAcl.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t Version = 2;
// The id written for entries that name no user or group.
constexpr std::uint32_t NoId = 0xFFFFFFFFu;
constexpr std::size_t EntrySize = 8;

enum Tag : std::uint16_t {
    UserObj = 0x01,
    User = 0x02,
    GroupObj = 0x04,
    Group = 0x08,
    Mask = 0x10,
    Other = 0x20,
};

struct Entry {
    std::uint16_t tag;
    std::uint16_t bits;
    std::uint32_t id;
};

// Little-endian: the byte at `at + 3` ends up in the top eight bits.
std::uint32_t read32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

void put32(std::string& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The entries the mask limits: named users, the owning group and named groups.
bool inGroupClass(std::uint16_t tag) {
    return tag == User || tag == GroupObj || tag == Group;
}

} // namespace

std::string aclAlsoReadableBy(const std::string& acl, mode_t mode, uid_t reader) {
    std::vector<Entry> entries;
    if (acl.empty()) {
        // Mode 0640 gives owner 6, owning group 4 and other 0.
        entries = {{UserObj, static_cast<std::uint16_t>(mode >> 6 & 7), NoId},
                   {GroupObj, static_cast<std::uint16_t>(mode >> 3 & 7), NoId},
                   {Other, static_cast<std::uint16_t>(mode & 7), NoId}};
    } else {
        // Only a header plus whole entries is taken, so 12 bytes is one entry and 10 bytes is
        // refused.
        if (acl.size() < 4 || (acl.size() - 4) % EntrySize != 0 || read32(acl, 0) != Version)
            return {};
        for (std::size_t at = 4; at < acl.size(); at += EntrySize) {
            const std::uint32_t tagAndBits = read32(acl, at);
            entries.push_back({static_cast<std::uint16_t>(tagAndBits & 0xFFFF),
                               static_cast<std::uint16_t>(tagAndBits >> 16), read32(acl, at + 4)});
        }
    }
    // What the mask took from the group class is taken from each entry, so that a wider mask
    // opens nothing more to them.
    const auto mask = std::find_if(entries.begin(), entries.end(),
                                   [](const Entry& entry) { return entry.tag == Mask; });
    // With no mask entry, 7 leaves the group class as it is.
    const std::uint16_t maskBits = mask != entries.end() ? mask->bits : 7;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const Entry& entry) { return entry.tag == Mask; }),
                  entries.end());
    for (Entry& entry : entries)
        if (inGroupClass(entry.tag))
            entry.bits &= maskBits;
    const auto named = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
        return entry.tag == User && entry.id == reader;
    });
    // Only the first entry naming the reader is widened, and it keeps its other bits.
    if (named != entries.end())
        named->bits |= 4;
    else
        entries.push_back({User, 4, reader});
    std::uint16_t groupClass = 0;
    for (const Entry& entry : entries)
        if (inGroupClass(entry.tag))
            groupClass |= entry.bits;
    // The mask is the union of the group class after the change, so the reader's read takes
    // effect; from 0640 with a new reader it becomes 4.
    entries.push_back({Mask, groupClass, NoId});
    // Ascending tags give owner, named users, owning group, named groups, mask, other, with
    // same-tag entries ordered by id.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.tag != b.tag ? a.tag < b.tag : a.id < b.id;
    });
    std::string bytes;
    put32(bytes, Version);
    for (const Entry& entry : entries) {
        put32(bytes, entry.tag | static_cast<std::uint32_t>(entry.bits) << 16);
        put32(bytes, entry.id);
    }
    return bytes;
}
