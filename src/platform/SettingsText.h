#pragma once
// The settings file's text in the layout of Qt's settings files, so that a file written by
// either reads the same in the other: "[section]" lines, each over its "key=value" lines,
// sections and keys escaped as Qt escapes them, values quoted and escaped as Qt writes a text.
// Bytes are read as Qt reads them; a value Qt would not read as a text (a list, a typed value)
// reads as the empty text Qt makes of it, and is written back as it stood.

#include <map>
#include <optional>
#include <string>
#include <string_view>

class SettingsText {
public:
    SettingsText() = default;
    explicit SettingsText(std::string_view bytes);

    // The value of `key`, named as Qt names it ("section/key"); null where the file has none.
    const std::string* find(const std::string& key) const;
    void set(const std::string& key, const std::string& value);
    // As Qt writes the file: the sections in order of name, each with its keys in order of name.
    std::string bytes() const;

private:
    struct Value {
        std::string text;
        // The value's bytes as they stood, where they are no text.
        std::optional<std::string> kept;
    };
    std::map<std::string, Value> values_;
};
