#pragma once
// The archive file ("VDAR") that packs every file of one content kind for the robot: a
// 64-byte header, one 144-byte entry a file, then the files' bytes one after another in entry
// order. Integers are little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t VdaHeaderSize = 64;
inline constexpr std::size_t VdaEntrySize = 144;
inline constexpr std::size_t VdaNameField = 128;
// The robot reads the name up to its NUL, so the field keeps one byte for it.
inline constexpr std::size_t VdaMaxNameLength = VdaNameField - 1;
// Offsets and sizes are 32-bit: no byte of an archive may lie beyond this.
inline constexpr std::uint64_t VdaMaxArchiveSize = 0xFFFFFFFFu;

// The kind codes that "Make Files" passes, one archive each.
enum VdaKindCode : int { VdaMotion = 1, VdaSound = 2, VdaLed = 4 };

struct VdaKindInfo {
    int code;
    const char* extension;     // compared exactly: lower case only
    const char* alsoCollected; // a second extension of the kind, or empty
    const char* archiveName;   // written into the source folder
};

// Null for a code that is not a kind.
const VdaKindInfo* vdaKindInfo(int code);

using VdaTag = std::array<char, 4>;

// The tag of a file of the kind by its extension; nothing for a file the kind does not take.
std::optional<VdaTag> vdaTagFor(int code, std::string_view extension);

struct VdaEntry {
    VdaTag tag{};
    std::string name; // the file name without its last extension
    std::string data;
};

// Whether count entries and dataSize bytes of data keep every offset and size in 32 bits.
bool vdaFits(std::uint64_t count, std::uint64_t dataSize);

// Where the data of an archive of `count` entries begins.
std::uint64_t vdaDataStart(std::uint64_t count);
// The 64 bytes before the entry table.
std::string vdaHeader(std::uint32_t count);
// One entry of the table, for `size` bytes of data at `offset` from the start of the archive;
// the name no longer than the field takes.
std::string vdaEntryBytes(const VdaTag& tag, const std::string& name, std::uint32_t offset,
                          std::uint32_t size);

// The whole archive; nothing when it does not fit or a name is longer than the field takes.
std::optional<std::string> vdaBytes(const std::vector<VdaEntry>& entries);
