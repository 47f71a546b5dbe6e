/*
 * Reads words, lines and numbers from a string_view by moving one offset forward. Every number
 * reader leaves the offset where it was when it fails, while word skips leading blanks first.
 * Numbers come from scanReal and scanInt on the text from the offset on.
 */
#include "motion/TextCursor.h"

#include "platform/TextFormat.h"

#include <cmath>
#include <limits>

bool TextCursor::isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::optional<char> TextCursor::peek() const {
    if (atEnd())
        return std::nullopt;
    return text_[at_];
}

void TextCursor::skipBlanks() {
    while (at_ < text_.size() && isBlank(text_[at_]))
        ++at_;
}

std::optional<std::string> TextCursor::word(std::size_t limit, bool* tooLong) {
    if (tooLong)
        *tooLong = false;
    skipBlanks();
    std::size_t end = at_;
    while (end < text_.size() && !isBlank(text_[end]))
        ++end;
    if (end == at_)
        return std::nullopt;
    // A word of exactly limit characters is taken; one of limit + 1 is refused, and the cursor
    // stays on its first character.
    if (end - at_ > limit) {
        if (tooLong)
            *tooLong = true;
        return std::nullopt;
    }
    std::string result(text_.substr(at_, end - at_));
    at_ = end;
    return result;
}

std::string TextCursor::line() {
    std::size_t end = at_;
    while (end < text_.size() && text_[end] != '\n')
        ++end;
    std::string_view content = text_.substr(at_, end - at_);
    // Only one '\r' right before the newline or the end of the text is dropped, so CRLF lines read
    // like LF ones.
    if (!content.empty() && content.back() == '\r')
        content.remove_suffix(1);
    // A last line with no newline leaves the cursor at the end, not past it.
    at_ = end < text_.size() ? end + 1 : end;
    return std::string(content);
}

void TextCursor::skipLine() {
    while (at_ < text_.size() && text_[at_] != '\n')
        ++at_;
    if (at_ < text_.size())
        ++at_;
}

void TextCursor::skipOptional(char c) {
    skipBlanks();
    if (at_ < text_.size() && text_[at_] == c)
        ++at_;
}

std::optional<double> TextCursor::real() {
    std::size_t used = 0;
    const auto value = scanReal(text_.substr(at_), &used);
    if (!value)
        return std::nullopt;
    at_ += used;
    return value;
}

std::optional<float> TextCursor::realAsFloat() {
    const std::size_t start = at_;
    const auto value = real();
    if (!value)
        return std::nullopt;
    // A value outside float range, such as 1e39, is refused and the cursor goes back, so the
    // caller sees a bad number rather than an infinity.
    if (std::fabs(*value) > std::numeric_limits<float>::max()) {
        at_ = start;
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

std::optional<int> TextCursor::integer() {
    std::size_t used = 0;
    const auto value = scanInt(text_.substr(at_), &used);
    // A scanned value outside int range, such as 3000000000, is refused without moving the cursor.
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    at_ += used;
    return static_cast<int>(*value);
}
