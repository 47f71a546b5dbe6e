#pragma once
// Bytes in tests of the binary formats: laid out by hand with bytesOf({0x4D, 0x54}) ("MT"),
// shown as spaced lower-case hex pairs with hexBytes so a mismatch reads easily, and the
// little-endian fields read back out of them.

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

inline std::string hexBytes(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (const unsigned char c : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[c >> 4];
        text += digits[c & 15];
    }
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
