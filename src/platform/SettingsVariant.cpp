/*
 * Turns a value streamed in Qt's data stream layout into the text that the settings reader hands
 * out. A four-byte kind comes first, lowered by 97 from the Qt 4 extras up, and it picks how the
 * rest is read. Stream hands out big-endian fields and makes any read past the end zero or empty,
 * so a short value still yields a text. Kinds that the switch does not name give an empty text.
 */
#include "platform/SettingsVariant.h"

#include "platform/UnicodeUnits.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Qt's kinds of value, as their numbers stand in the stream.
enum Kind : std::uint32_t {
    Bool = 1,
    Int = 2,
    UInt = 3,
    LongLong = 4,
    ULongLong = 5,
    Double = 6,
    Char16 = 7,
    String = 10,
    ByteArray = 12,
    Long = 32,
    Short = 33,
    ULong = 35,
    UShort = 36,
    Float = 38,
    // Qt 4 numbered its further core kinds from here; later versions 97 lower.
    FirstQt4Extra = 128,
};

// Big-endian, as the stream writes; what runs past the end reads as zero, as the stream gives it.
class Stream {
public:
    explicit Stream(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t take(std::size_t size) {
        std::uint64_t value = 0;
        // Once a read runs past the end, the position stays at the end, so each later read also
        // gives zero and past() stays true.
        if (at_ + size > bytes_.size()) {
            at_ = bytes_.size();
            past_ = true;
            return 0;
        }
        for (std::size_t i = 0; i < size; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes_[at_ + i]);
        at_ += size;
        return value;
    }
    // Same rule as take: a block longer than what is left gives an empty view, not the bytes that
    // remain.
    std::string_view block(std::size_t size) {
        if (at_ + size > bytes_.size()) {
            at_ = bytes_.size();
            past_ = true;
            return {};
        }
        const std::string_view taken = bytes_.substr(at_, size);
        at_ += size;
        return taken;
    }
    bool past() const { return past_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool past_ = false;
};

// A length of all ones marks a null text or byte array, which gets an empty text.
constexpr std::uint32_t NullLength = 0xFFFFFFFF;

} // namespace

// Builds both forms from the shortest round-trip digits that to_chars gives and keeps the shorter
// one, fixed on a tie. For 1234.5 the scientific text is "1.2345e+03": digits "12345", exponent 3,
// point 4, so fixed is "1234.5" (6 characters) against "1.2345e+03" (10). For 0.001, "1e-03" and
// "0.001" both have five characters, so fixed wins.
std::string shortestReal(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (value == 0)
        return "0";
    char written[64];
    const auto end = std::to_chars(written, written + sizeof written, std::fabs(value),
                                   std::chars_format::scientific)
                         .ptr;
    const std::string_view scientific(written, static_cast<std::size_t>(end - written));
    const std::size_t e = scientific.find('e');
    std::string digits(1, scientific[0]);
    if (e > 1)
        digits += scientific.substr(2, e - 2);
    int exponent = 0;
    // from_chars takes no leading '+', so it is stepped over; a '-' stays and gives a negative
    // exponent.
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'), end, exponent);
    const int point = exponent + 1;
    const int count = static_cast<int>(digits.size());
    const int shown = exponent < 0 ? -exponent : exponent;
    std::string withExponent = digits.substr(0, 1);
    if (count > 1)
        withExponent += "." + digits.substr(1);
    withExponent += std::string("e") + (exponent < 0 ? '-' : '+') + (shown < 10 ? "0" : "") +
                    std::to_string(shown);
    std::string fixed;
    // point is how many digits stand before the decimal point: zero or less puts zeros after "0.",
    // fewer than the digits splits them, and more pads them with zeros.
    if (point <= 0)
        fixed = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    else if (point < count)
        fixed = digits.substr(0, static_cast<std::size_t>(point)) + "." +
                digits.substr(static_cast<std::size_t>(point));
    else
        fixed = digits + std::string(static_cast<std::size_t>(point - count), '0');
    return (value < 0 ? "-" : "") + (withExponent.size() < fixed.size() ? withExponent : fixed);
}

std::string variantText(std::string_view streamed) {
    Stream stream(streamed);
    std::uint32_t kind = static_cast<std::uint32_t>(stream.take(4));
    if (stream.past())
        return {};
    // A Qt 4 kind of 130, for example, becomes 33 and is read as Short.
    if (kind >= FirstQt4Extra)
        kind -= 97;
    // Sign-extends a field of size bytes by shifting it to the top and back with an arithmetic
    // shift: 0xFFFE of two bytes becomes -2.
    const auto signedOf = [](std::uint64_t value, std::size_t size) {
        const unsigned shift = static_cast<unsigned>(64 - 8 * size);
        return static_cast<std::int64_t>(value << shift) >> shift;
    };
    switch (kind) {
    case Bool:
        return stream.take(1) ? "true" : "false";
    case Int:
        return std::to_string(signedOf(stream.take(4), 4));
    case Short:
        return std::to_string(signedOf(stream.take(2), 2));
    case LongLong:
    case Long:
        return std::to_string(signedOf(stream.take(8), 8));
    case UInt:
        return std::to_string(stream.take(4));
    case UShort:
        return std::to_string(stream.take(2));
    case ULongLong:
    case ULong:
        return std::to_string(stream.take(8));
    case Double:
        return shortestReal(std::bit_cast<double>(stream.take(8)));
    case Float:
        return shortestReal(std::bit_cast<float>(static_cast<std::uint32_t>(stream.take(4))));
    case Char16:
        return textOfUnits(std::u16string(1, static_cast<char16_t>(stream.take(2))));
    case String: {
        const auto length = static_cast<std::uint32_t>(stream.take(4));
        if (length == NullLength)
            return {};
        const std::string_view bytes = stream.block(length);
        std::u16string units;
        // Units are big-endian byte pairs, and an odd last byte makes no unit. A block longer than
        // what is left comes back empty and gives an empty text.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                           static_cast<unsigned char>(bytes[i + 1]));
        return textOfUnits(units);
    }
    case ByteArray: {
        const auto length = static_cast<std::uint32_t>(stream.take(4));
        if (length == NullLength)
            return {};
        return textOfUnits(utf16AsQtReads(stream.block(length)));
    }
    default:
        return {};
    }
}
