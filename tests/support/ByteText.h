#pragma once
// Bytes in tests of the binary formats, both ways: laid out by hand with bytesOf({0x4D, 0x54})
// ("MT"), and shown as spaced lower-case hex pairs with hexBytes so a mismatch reads easily.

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
