#pragma once
// Bytes laid out by hand in tests of the binary formats: bytesOf({0x4D, 0x54}) is "MT"; and
// the little-endian fields read back out of them.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

inline std::string bytesOf(std::initializer_list<int> values) {
    std::string text;
    for (int value : values)
        text += static_cast<char>(value);
    return text;
}

// The 32-bit little-endian field at `at`.
inline std::uint32_t readLe32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value =
            (value << 8) | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}
