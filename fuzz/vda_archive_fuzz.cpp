// Any files given to the archive writer (from the input: a byte choosing the kind's
// extension, a byte of name length, the name, two bytes of data length, the data) give no
// archive when a name is longer than its field, and otherwise an archive that reads back
// whole: the header's count, one entry a file with its tag, its name up to the NUL, and an
// offset and size that find its bytes, the files one after another in entry order.
#include "content/VdaArchive.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::uint32_t u32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::optional<VdaEntry> entryAt(const std::uint8_t* data, std::size_t size, std::size_t& at) {
    if (at + 2 > size)
        return std::nullopt;
    static constexpr int Codes[] = {VdaMotion, VdaSound, VdaLed};
    static constexpr const char* Extensions[] = {".mtn", ".wav", ".mid", ".led"};
    const int code = Codes[data[at] % 3];
    const auto tag = vdaTagFor(code, Extensions[(data[at] / 3) % 4]);
    std::size_t nameLength = data[at + 1];
    at += 2;
    if (!tag || nameLength > size - at)
        return std::nullopt;
    VdaEntry entry;
    entry.tag = *tag;
    // A file name holds no NUL and no separator.
    for (std::size_t i = 0; i < nameLength; ++i) {
        const char c = static_cast<char>(data[at + i]);
        entry.name += (c == '\0' || c == '/') ? '_' : c;
    }
    at += nameLength;
    std::size_t dataLength = 0;
    if (at + 2 <= size) {
        dataLength = data[at] | (std::size_t{data[at + 1]} << 8);
        at += 2;
    }
    dataLength = std::min(dataLength, size - at);
    entry.data.assign(reinterpret_cast<const char*>(data + at), dataLength);
    at += dataLength;
    return entry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<VdaEntry> entries;
    std::size_t at = 0;
    while (const auto entry = entryAt(data, size, at))
        entries.push_back(*entry);

    bool nameTooLong = false;
    std::size_t dataSize = 0;
    for (const VdaEntry& entry : entries) {
        nameTooLong = nameTooLong || entry.name.size() > VdaMaxNameLength;
        dataSize += entry.data.size();
    }
    const std::optional<std::string> archive = vdaBytes(entries);
    if (archive.has_value() == nameTooLong)
        __builtin_trap();
    if (!archive)
        return 0;

    const std::string& bytes = *archive;
    const std::size_t tableEnd = VdaHeaderSize + VdaEntrySize * entries.size();
    if (bytes.size() != tableEnd + dataSize || bytes.compare(0, 4, "VDAR") != 0 ||
        u32At(bytes, 8) != entries.size() || u32At(bytes, 12) != VdaEntrySize)
        __builtin_trap();
    std::size_t expectedOffset = tableEnd;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const VdaEntry& entry = entries[i];
        const std::size_t row = VdaHeaderSize + VdaEntrySize * i;
        const std::string_view field(bytes.data() + row + 4, VdaNameField);
        const std::uint32_t offset = u32At(bytes, row + 4 + VdaNameField);
        const std::uint32_t length = u32At(bytes, row + 8 + VdaNameField);
        if (bytes.compare(row, 4, entry.tag.data(), 4) != 0 ||
            field.substr(0, field.find('\0')) != entry.name || offset != expectedOffset ||
            length != entry.data.size() || bytes.compare(offset, length, entry.data) != 0)
            __builtin_trap();
        expectedOffset += length;
    }
    return 0;
}
