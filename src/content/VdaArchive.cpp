/*
 * Builds the bytes of a "VDAR" archive in memory. vdaFits checks first that every offset and size
 * stays within 32 bits; vdaBytes then writes the header, one fixed-size entry per file with its
 * offset, and the files' data in the same order. The streaming builder can use the header and
 * entry helpers on their own.
 */
#include "content/VdaArchive.h"

namespace {

constexpr std::array<VdaKindInfo, 3> Kinds = {{
    {VdaMotion, ".mtn", "", "NETMTN.VDA"},
    {VdaSound, ".wav", ".mid", "NETAUDIO.VDA"},
    {VdaLed, ".mid", ".led", "NETLED.VDA"},
}};

// Takes four characters of a five-character literal and drops its terminating NUL; for "LED\0" the
// fourth byte is the embedded NUL.
constexpr VdaTag tag(const char (&text)[5]) {
    return {text[0], text[1], text[2], text[3]};
}

// Little-endian, low byte first: 0x0102 appends 0x02 and then 0x01.
void appendU16(std::string& bytes, std::uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

void appendU32(std::string& bytes, std::uint32_t value) {
    appendU16(bytes, static_cast<std::uint16_t>(value & 0xFFFF));
    appendU16(bytes, static_cast<std::uint16_t>(value >> 16));
}

} // namespace

const VdaKindInfo* vdaKindInfo(int code) {
    for (const VdaKindInfo& kind : Kinds)
        if (kind.code == code)
            return &kind;
    return nullptr;
}

std::optional<VdaTag> vdaTagFor(int code, std::string_view extension) {
    const VdaKindInfo* kind = vdaKindInfo(code);
    // The emptiness test stops an empty extension from matching the motion kind's empty second
    // extension.
    if (!kind || (extension != kind->extension && extension != kind->alsoCollected) ||
        extension.empty())
        return std::nullopt;
    if (extension == ".mtn")
        return tag("VMTN");
    if (extension == ".wav")
        return tag("WAVE");
    // ".mid" belongs to both the sound and LED kinds, so the code decides between the MIDI and LED
    // tags.
    if (extension == ".mid" && code == VdaSound)
        return tag("MIDI");
    return tag("LED\0"); // ".mid" of the LED kind and ".led"
}

bool vdaFits(std::uint64_t count, std::uint64_t dataSize) {
    // Checked first so the data start, 64 + 144 × count, stays in 32 bits and the subtraction
    // below cannot wrap; two entries give a data start of 352.
    if (count > (VdaMaxArchiveSize - VdaHeaderSize) / VdaEntrySize)
        return false;
    return dataSize <= VdaMaxArchiveSize - vdaDataStart(count);
}

std::uint64_t vdaDataStart(std::uint64_t count) {
    return VdaHeaderSize + VdaEntrySize * count;
}

std::string vdaHeader(std::uint32_t count) {
    std::string bytes = "VDAR";
    appendU16(bytes, 0);
    appendU16(bytes, 3);
    appendU32(bytes, count);
    appendU32(bytes, static_cast<std::uint32_t>(VdaEntrySize));
    // The magic, two 16-bit and two 32-bit fields fill 16 bytes; zeros pad the rest to 64.
    bytes.resize(VdaHeaderSize, '\0');
    return bytes;
}

std::string vdaEntryBytes(const VdaTag& tag, const std::string& name, std::uint32_t offset,
                          std::uint32_t size) {
    std::string bytes(tag.data(), tag.size());
    bytes += name;
    // Pads the name with NULs to the 128-byte field, or cuts a longer one; with the 4-byte tag and
    // three 32-bit fields the entry is 144 bytes.
    bytes.resize(tag.size() + VdaNameField, '\0');
    appendU32(bytes, offset);
    appendU32(bytes, size);
    appendU32(bytes, 0);
    return bytes;
}

std::optional<std::string> vdaBytes(const std::vector<VdaEntry>& entries) {
    std::uint64_t dataSize = 0;
    for (const VdaEntry& entry : entries) {
        if (entry.name.size() > VdaMaxNameLength)
            return std::nullopt;
        dataSize += entry.data.size();
    }
    if (!vdaFits(entries.size(), dataSize))
        return std::nullopt;

    const std::uint64_t tableEnd = vdaDataStart(entries.size());
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(tableEnd + dataSize));
    bytes += vdaHeader(static_cast<std::uint32_t>(entries.size()));
    // Offsets count from the archive's start: entries of 10 and 20 bytes get offsets 352 and 362
    // in a 382-byte archive. vdaFits keeps these casts lossless.
    auto offset = static_cast<std::uint32_t>(tableEnd);
    for (const VdaEntry& entry : entries) {
        const auto size = static_cast<std::uint32_t>(entry.data.size());
        bytes += vdaEntryBytes(entry.tag, entry.name, offset, size);
        offset += size;
    }
    for (const VdaEntry& entry : entries)
        bytes += entry.data;
    return bytes;
}
