#pragma once
// Bytes as spaced lower-case hex pairs, so byte tests can be laid out by hand.

#include <string>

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
