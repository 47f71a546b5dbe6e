#pragma once
// The settings file's text in the layout of Qt's settings files, so that a file written by
// either reads the same in the other: "[section]" lines, each over its "key=value" lines,
// sections and keys escaped as Qt escapes them, values quoted and escaped as Qt writes a text.
// Bytes are read as Qt reads them, and each value is the text Qt's reading of it gives (none for
// a list or a value of a kind that has no text). Every value is written back so that it reads
// back as it was read, escaped and quoted as Qt writes it: no value runs into the next line.

#include <map>
#include <string>
#include <string_view>
#include <vector>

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
        // What the file holds, unescaped: one written text, or the items of a list.
        std::vector<std::string> written;
        // What the program reads.
        std::string text;
    };
    std::map<std::string, Value> values_;
};
