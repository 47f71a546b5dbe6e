/*
 * Reads and writes numbers with the charconv routines, which ignore the locale, and adds what
 * scanf does on top. Leading blanks are skipped and a leading '+' is stepped over. For reals, an
 * out-of-range result is split into underflow, read as a signed zero, and overflow, which is
 * refused. The scan functions report how far they read, and the parse functions trim blanks and
 * accept only a scan that used all of the rest.
 */
#include "platform/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// from_chars takes no leading '+', which scanf does.
std::size_t signPrefix(std::string_view text, std::size_t at) {
    // The '+' is skipped only when a character other than a sign follows it, so "+-5", "++5" and a
    // lone "+" still fail in from_chars.
    return (at < text.size() && text[at] == '+' && at + 1 < text.size() && text[at + 1] != '-' &&
            text[at + 1] != '+')
               ? 1
               : 0;
}

// Whether a number from_chars matched lies below 1 in size: the power of ten of its first
// non-zero digit is negative. Only the sign matters, so a long exponent saturates.
bool belowOne(std::string_view number) {
    // Finds the power of ten of the first non-zero digit and adds the exponent. For "0.00123e2",
    // two zeros after the point give -3, and adding 2 gives -1, which is below one. For "12.5e-1",
    // two integer digits give 1, and subtracting 1 gives 0, which is not below one.
    std::size_t at = (!number.empty() && number.front() == '-') ? 1 : 0;
    long long order = -1;
    bool seenDigit = false;
    bool inFraction = false;
    long long integerDigits = 0;
    long long fractionZeros = 0;
    for (; at < number.size(); ++at) {
        const char c = number[at];
        if (c == '.') {
            inFraction = true;
        } else if (c >= '0' && c <= '9') {
            if (c != '0' && !seenDigit) {
                seenDigit = true;
                order = inFraction ? -(fractionZeros + 1) : 0;
            }
            if (!inFraction && seenDigit)
                ++integerDigits;
            if (inFraction && !seenDigit)
                ++fractionZeros;
        } else {
            break; // the exponent
        }
    }
    if (seenDigit && order == 0)
        order = integerDigits - 1;
    // The cap keeps a huge exponent from overflowing, while staying far beyond any digit count.
    constexpr long long Saturated = 1'000'000'000'000LL;
    long long exponent = 0;
    if (at < number.size()) {
        ++at; // 'e' or 'E'
        const bool negative = at < number.size() && number[at] == '-';
        if (at < number.size() && (number[at] == '-' || number[at] == '+'))
            ++at;
        for (; at < number.size(); ++at)
            exponent = std::min(Saturated, exponent * 10 + (number[at] - '0'));
        if (negative)
            exponent = -exponent;
    }
    return order + exponent < 0;
}

// As scanf's "%f": the longest number at the front after blanks; one too small for the type
// reads as zero with its sign, one too large for it is no number.
template <typename Real>
std::optional<Real> scanFloating(std::string_view text, std::size_t* consumed) {
    if (consumed)
        *consumed = 0;
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    at += signPrefix(text, at);
    Real value = 0;
    const char* begin = text.data() + at;
    const auto result =
        std::from_chars(begin, text.data() + text.size(), value, std::chars_format::general);
    // On out_of_range, from_chars leaves value alone but still points past the whole matched
    // number, which is then judged by belowOne.
    if (result.ec == std::errc::result_out_of_range) {
        const std::string_view number(begin, static_cast<std::size_t>(result.ptr - begin));
        if (!belowOne(number))
            return std::nullopt;
        value = number.front() == '-' ? -Real(0) : Real(0);
    } else if (result.ec != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    if (consumed)
        *consumed = static_cast<std::size_t>(result.ptr - text.data());
    return value;
}

// The whole text, blanks around it allowed, must be the one number `scan` reads.
template <typename Number>
std::optional<Number> parseWhole(std::string_view text,
                                 std::optional<Number> (*scan)(std::string_view, std::size_t*)) {
    // Trimmed first, so that used, counted from the trimmed start, must equal its length: "1.5x"
    // fails and " 1.5 " passes.
    text = withoutBlanks(text);
    std::size_t used = 0;
    auto value = scan(text, &used);
    if (!value || used != text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::string_view withoutBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string formatReal(double value, int precision) {
    // When the fixed form does not fit in the buffer at the asked precision, to_chars fails and an
    // empty string comes back.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}

std::string formatInt(long long value) {
    // Twenty characters hold any long long with its sign, so this buffer is always large enough.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> scanReal(std::string_view text, std::size_t* consumed) {
    return scanFloating<double>(text, consumed);
}

std::optional<long long> scanInt(std::string_view text, std::size_t* consumed) {
    if (consumed)
        *consumed = 0;
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    at += signPrefix(text, at);
    long long value = 0;
    const char* begin = text.data() + at;
    const auto result = std::from_chars(begin, text.data() + text.size(), value);
    // A number beyond long long, such as twenty nines, is out_of_range and gives no value.
    if (result.ec != std::errc())
        return std::nullopt;
    if (consumed)
        *consumed = static_cast<std::size_t>(result.ptr - text.data());
    return value;
}

std::optional<double> parseReal(std::string_view text) {
    return parseWhole(text, scanFloating<double>);
}

std::optional<float> parseFloat(std::string_view text) {
    return parseWhole(text, scanFloating<float>);
}

std::optional<long long> parseInt(std::string_view text) {
    return parseWhole(text, scanInt);
}

// Both ends are included, and the range check comes before the narrowing cast, so only a value
// within int is cast.
std::optional<int> parseIntInRange(std::string_view text, int low, int high) {
    auto value = parseInt(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return static_cast<int>(*value);
}
