#include "platform/TextFormat.h"

#include <charconv>
#include <cmath>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// from_chars takes no leading '+', which scanf does.
std::size_t signPrefix(std::string_view text, std::size_t at) {
    return (at < text.size() && text[at] == '+' && at + 1 < text.size() && text[at + 1] != '-' &&
            text[at + 1] != '+')
               ? 1
               : 0;
}

} // namespace

std::string formatReal(double value, int precision) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}

std::string formatInt(long long value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> scanReal(std::string_view text, std::size_t* consumed) {
    if (consumed)
        *consumed = 0;
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    at += signPrefix(text, at);
    double value = 0;
    const char* begin = text.data() + at;
    const auto result =
        std::from_chars(begin, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    if (consumed)
        *consumed = static_cast<std::size_t>(result.ptr - text.data());
    return value;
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
    if (result.ec != std::errc())
        return std::nullopt;
    if (consumed)
        *consumed = static_cast<std::size_t>(result.ptr - text.data());
    return value;
}

std::optional<double> parseReal(std::string_view text) {
    text = trimmed(text);
    std::size_t used = 0;
    auto value = scanReal(text, &used);
    if (!value || used != text.size())
        return std::nullopt;
    return value;
}

std::optional<float> parseFloat(std::string_view text) {
    text = trimmed(text);
    const std::size_t at = signPrefix(text, 0);
    float value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data() + at, end, value, std::chars_format::general);
    if (result.ptr != end)
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range) {
        // Out of range either way: tell underflow from overflow by the value's size.
        const auto wide = parseReal(text);
        if (!wide || std::fabs(*wide) >= 1)
            return std::nullopt;
        return static_cast<float>(*wide);
    }
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> parseInt(std::string_view text) {
    text = trimmed(text);
    std::size_t used = 0;
    auto value = scanInt(text, &used);
    if (!value || used != text.size())
        return std::nullopt;
    return value;
}

std::optional<int> parseIntInRange(std::string_view text, int low, int high) {
    auto value = parseInt(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return static_cast<int>(*value);
}
