#pragma once
// Reading the text formats as the robot's tools wrote them: free-form numbers and words
// separated by white space, as scanf reads them, over bytes in memory.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class TextCursor {
public:
    explicit TextCursor(std::string_view text) : text_(text) {}

    // The white space that words and numbers end at.
    static bool isBlank(char c);

    bool atEnd() const { return at_ >= text_.size(); }
    std::size_t position() const { return at_; }
    std::optional<char> peek() const;
    void advance() { ++at_; }
    void skipBlanks();
    // One word of non-blank characters after skipping blanks; nothing at the end of the text.
    // A word longer than `limit` is left unread and reported through `tooLong`.
    std::optional<std::string> word(std::size_t limit, bool* tooLong = nullptr);
    // The rest of the current line without its line end; the line end is consumed.
    std::string line();
    // Skips up to and including the next newline.
    void skipLine();
    // After blanks, an optional ','; as a literal in a scanf format it may be missing.
    void skipOptional(char c);
    std::optional<double> real();
    std::optional<float> realAsFloat();
    std::optional<int> integer();

private:
    std::string_view text_;
    std::size_t at_ = 0;
};
