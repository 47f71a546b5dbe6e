#pragma once
// Text as Qt holds it, UTF-16 units, and as the settings keep it here: UTF-8, where a unit of a
// pair left alone (which UTF-8 has no form for) takes the three bytes its value would, so that
// every text Qt holds comes back whole. Bytes are read as UTF-8 as Qt reads them: each byte of
// what is no UTF-8 becomes U+FFFD, and a byte-order mark first is dropped.

#include <cstddef>
#include <string>
#include <string_view>

// Qt's reading of UTF-8 given in pieces, as its settings reader gives a value: a character
// cut by the end of a piece goes on in the next one; one cut by the end of the last is lost.
class Utf8AsQtReads {
public:
    void add(std::string_view bytes, std::u16string& units);
    // As Qt reads bytes given whole: each byte of a character cut by the end is U+FFFD.
    void finish(std::u16string& units);

private:
    void put(char32_t point, std::u16string& units);

    std::string pending_;
    bool atStart_ = true;
};

std::u16string utf16AsQtReads(std::string_view bytes);

std::string textOfUnits(std::u16string_view units);
// Our own text's units; a byte that is no UTF-8 is U+FFFD.
std::u16string unitsOfText(std::string_view text);

// The code point of our own text at `at`, moved past it; a unit of a pair left alone is its
// value. False, moved by one byte, where the byte there is no UTF-8.
bool pointOfText(std::string_view text, std::size_t& at, char32_t& point);
