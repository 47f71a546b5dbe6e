/*
 * Converts between bytes read as UTF-8, Qt's UTF-16 units and the program's own UTF-8 texts.
 * sequenceAt decodes one character and reports whether it was whole, no UTF-8, or cut off by the
 * end. Utf8AsQtReads feeds it piece by piece and keeps a cut character in pending_ until the next
 * piece or finish; put drops a byte-order mark only as the very first character. appendUnits and
 * appendUtf8 write a code point back out, and a lone surrogate takes its three-byte form.
 */
#include "platform/UnicodeUnits.h"

namespace {

enum class Sequence { Point, NoUtf8, CutShort };

bool isSurrogate(char32_t point) {
    return point >= 0xD800 && point < 0xE000;
}

// One character from `bytes`, as Qt's decoder takes it: the bytes that follow the lead are
// looked at before the character is judged, and a character that is no UTF-8 takes its lead
// byte only. `surrogates` lets a lone unit of a pair in, as our own texts hold them.
Sequence sequenceAt(std::string_view bytes, char32_t& point, std::size_t& used, bool surrogates) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    used = 1;
    if (lead < 0x80) {
        point = lead;
        return Sequence::Point;
    }
    // A continuation byte, 0xC0, 0xC1, or any byte from 0xF5 up cannot lead, so it stands alone as
    // one byte of no UTF-8.
    const std::size_t following = lead >= 0xC2 && lead < 0xE0   ? 1
                                  : lead >= 0xE0 && lead < 0xF0 ? 2
                                  : lead >= 0xF0 && lead < 0xF5 ? 3
                                                                : 0;
    if (following == 0)
        return Sequence::NoUtf8;
    // Keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, and 0x07 for four.
    point = lead & (0x3F >> following);
    for (std::size_t k = 1; k <= following; ++k) {
        // A character counts as cut only when every byte seen so far fits; a bad byte before the
        // end makes it no UTF-8 instead.
        if (k >= bytes.size())
            return Sequence::CutShort;
        const auto next = static_cast<unsigned char>(bytes[k]);
        if ((next & 0xC0) != 0x80)
            return Sequence::NoUtf8;
        point = point << 6 | (next & 0x3F);
    }
    constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms, points past U+10FFFF and, unless allowed, surrogates are refused; used stays
    // 1, so only the lead byte is spent.
    if (point < Smallest[following] || point > 0x10FFFF || (isSurrogate(point) && !surrogates))
        return Sequence::NoUtf8;
    used = following + 1;
    return Sequence::Point;
}

void appendUnits(std::u16string& units, char32_t point) {
    if (point >= 0x10000) {
        // For U+1F600, subtracting 0x10000 leaves 0xF600, which gives the units 0xD83D and 0xDE00.
        units += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    } else {
        units += static_cast<char16_t>(point);
    }
}

void appendUtf8(std::string& bytes, char32_t point) {
    if (point < 0x80) {
        bytes += static_cast<char>(point);
    } else if (point < 0x800) {
        bytes += static_cast<char>(0xC0 | point >> 6);
        bytes += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        bytes += static_cast<char>(0xE0 | point >> 12);
        bytes += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | point >> 18);
        bytes += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        bytes += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (point & 0x3F));
    }
}

} // namespace

void Utf8AsQtReads::put(char32_t point, std::u16string& units) {
    const bool first = atStart_;
    atStart_ = false;
    // atStart_ is cleared by any first character, a U+FFFD included, so a mark that comes later
    // stays in the text.
    if (first && point == 0xFEFF)
        return;
    appendUnits(units, point);
}

void Utf8AsQtReads::add(std::string_view bytes, std::u16string& units) {
    std::size_t at = 0;
    char32_t point = 0;
    std::size_t used = 0;
    if (!pending_.empty() && !bytes.empty()) {
        // The cut character with as many of the new bytes as it can take.
        const std::string joined = pending_ + std::string(bytes.substr(0, 4 - pending_.size()));
        const Sequence sequence = sequenceAt(joined, point, used, false);
        if (sequence == Sequence::CutShort) {
            // Still cut: all the joined bytes wait for the next piece, and this piece is wholly
            // spent.
            pending_ = joined;
            return;
        }
        // Qt's decoder takes one new byte with a cut character that turns out no UTF-8.
        at = sequence == Sequence::Point ? used - pending_.size() : 1;
        pending_.clear();
        put(sequence == Sequence::Point ? point : U'\uFFFD', units);
    }
    while (at < bytes.size()) {
        const Sequence sequence = sequenceAt(bytes.substr(at), point, used, false);
        if (sequence == Sequence::CutShort) {
            pending_ = std::string(bytes.substr(at));
            return;
        }
        put(sequence == Sequence::Point ? point : U'\uFFFD', units);
        at += used;
    }
}

void Utf8AsQtReads::finish(std::u16string& units) {
    // Each leftover byte becomes its own U+FFFD, so the first two bytes of a three-byte character
    // give two.
    for (std::size_t i = 0; i < pending_.size(); ++i)
        put(U'\uFFFD', units);
    pending_.clear();
}

std::u16string utf16AsQtReads(std::string_view bytes) {
    std::u16string units;
    Utf8AsQtReads reader;
    reader.add(bytes, units);
    reader.finish(units);
    return units;
}

std::string textOfUnits(std::u16string_view units) {
    std::string bytes;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t point = units[i];
        // Only a high unit followed directly by a low unit is joined; any other unit is written by
        // its own value.
        if (point >= 0xD800 && point < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
        appendUtf8(bytes, point);
    }
    return bytes;
}

bool pointOfText(std::string_view text, std::size_t& at, char32_t& point) {
    std::size_t used = 0;
    // Surrogates are allowed here, so the three-byte form of a lone unit reads back as that unit.
    const bool whole = sequenceAt(text.substr(at), point, used, true) == Sequence::Point;
    at += used;
    return whole;
}

std::u16string unitsOfText(std::string_view text) {
    std::u16string units;
    for (std::size_t at = 0; at < text.size();) {
        char32_t point = 0;
        appendUnits(units, pointOfText(text, at, point) ? point : U'\uFFFD');
    }
    return units;
}
