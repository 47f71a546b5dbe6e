#pragma once
// Bytes laid out by hand in tests of the binary formats: bytesOf({0x4D, 0x54}) is "MT".

#include <initializer_list>
#include <string>

inline std::string bytesOf(std::initializer_list<int> values) {
    std::string text;
    for (int value : values)
        text += static_cast<char>(value);
    return text;
}
