#pragma once
// Little-endian fields of the robot link's frames, read and written in place.

#include <cstddef>
#include <cstdint>

namespace wire {

inline std::uint16_t getU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t getU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void putU16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void putU32(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
}

// A tag as the u32 its four letters make when read little-endian: "ATCH" is A, T, C, H on the
// wire.
constexpr std::uint32_t tag(const char (&letters)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(letters[0])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(letters[1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(letters[2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(letters[3])) << 24);
}

} // namespace wire
