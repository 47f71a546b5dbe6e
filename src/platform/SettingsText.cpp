#include "platform/SettingsText.h"

#include "platform/SettingsVariant.h"
#include "platform/TextFormat.h"
#include "platform/UnicodeUnits.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t None = std::string_view::npos;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// What a line starts after, as Qt skips it.
bool isSpace(char c) {
    return isBlank(c) || c == '\n' || c == '\r';
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c - 'A' + 10;
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

bool isGeneral(std::string_view section) {
    constexpr std::string_view General = "general";
    if (section.size() != General.size())
        return false;
    for (std::size_t i = 0; i < General.size(); ++i)
        if ((section[i] | 0x20) != General[i])
            return false;
    return true;
}

// A key's escaped digits as Qt reads them, a number of base 16: blanks at either end, a '+'
// and a "0x" before the digits are let in.
std::optional<char16_t> escapedUnit(std::u16string_view digits) {
    const auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (!digits.empty() && blank(digits.front()))
        digits.remove_prefix(1);
    while (!digits.empty() && blank(digits.back()))
        digits.remove_suffix(1);
    if (!digits.empty() && digits.front() == u'+')
        digits.remove_prefix(1);
    if (digits.size() > 2 && digits[0] == u'0' && (digits[1] == u'x' || digits[1] == u'X'))
        digits.remove_prefix(2);
    if (digits.empty())
        return std::nullopt;
    std::uint32_t unit = 0;
    for (const char16_t digit : digits) {
        if (digit >= 0x80 || !isHexDigit(static_cast<char>(digit)))
            return std::nullopt;
        unit = unit << 4 | static_cast<std::uint32_t>(hexValue(static_cast<char>(digit)));
        if (unit > 0xFFFF)
            return std::nullopt;
    }
    return static_cast<char16_t>(unit);
}

// A section or key as Qt names it: "\" stands for '/', "%XX" and "%UXXXX" for a UTF-16 unit.
std::string unescapedKey(std::string_view escaped) {
    const std::u16string units = utf16AsQtReads(escaped);
    std::u16string key;
    for (std::size_t i = 0; i < units.size();) {
        if (units[i] == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        if (units[i] != u'%' || i + 1 == units.size()) {
            key += units[i++];
            continue;
        }
        const std::size_t first = units[i + 1] == u'U' ? i + 2 : i + 1;
        const std::size_t digits = first == i + 2 ? 4 : 2;
        const std::optional<char16_t> unit =
            first + digits <= units.size()
                ? escapedUnit(std::u16string_view(units).substr(first, digits))
                : std::nullopt;
        if (unit) {
            key += *unit;
            i = first + digits;
        } else {
            key += units[i++];
        }
    }
    return textOfUnits(key);
}

std::string escapedKey(std::string_view key) {
    constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char16_t unit : unitsOfText(key)) {
        const bool plain = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                           (unit >= u'0' && unit <= u'9') || unit == u'_' || unit == u'-' ||
                           unit == u'.';
        if (unit == u'/') {
            escaped += '\\';
        } else if (plain) {
            escaped += static_cast<char>(unit);
        } else if (unit <= 0xFF) {
            escaped += '%';
            escaped += Hex[unit >> 4];
            escaped += Hex[unit & 0xF];
        } else {
            escaped += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                escaped += Hex[unit >> shift & 0xF];
        }
    }
    return escaped;
}

// Qt's reading of a value: one text, or a list where a ',' outside quotes parts it. Quotes keep
// blanks and ',', ';' and '='; a backslash starts an escape or joins the next line. The bytes
// between escapes, quotes and commas are read as UTF-8 in pieces, as Qt reads them.
struct ReadValue {
    std::vector<std::u16string> texts;
    bool list = false;
};

ReadValue unescapedValue(std::string_view value) {
    ReadValue read;
    std::u16string text;
    Utf8AsQtReads utf8;
    bool inQuotes = false;
    bool quoted = false;
    std::size_t i = 0;
    std::size_t chopLimit = 0;
    const auto skipBlanks = [&] {
        while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        chopLimit = text.size();
    };
    const auto chopBlanks = [&] {
        while (text.size() > chopLimit && (text.back() == u' ' || text.back() == u'\t'))
            text.pop_back();
    };
    const auto ended = [&] {
        if (read.list)
            read.texts.push_back(text);
        else
            read.texts = {text};
        return read;
    };
    // A numbered escape stands for one UTF-16 unit.
    const auto addUnit = [&](std::uint32_t unit) {
        text += static_cast<char16_t>(unit & 0xFFFF);
        chopLimit = text.size();
    };
    skipBlanks();
    while (i < value.size()) {
        const char c = value[i];
        if (c == '\\') {
            if (++i >= value.size())
                return ended();
            const char escaped = value[i++];
            constexpr std::array<std::pair<char, char>, 11> Named{{{'a', '\a'},
                                                                   {'b', '\b'},
                                                                   {'f', '\f'},
                                                                   {'n', '\n'},
                                                                   {'r', '\r'},
                                                                   {'t', '\t'},
                                                                   {'v', '\v'},
                                                                   {'"', '"'},
                                                                   {'?', '?'},
                                                                   {'\'', '\''},
                                                                   {'\\', '\\'}}};
            bool named = false;
            for (const auto& [letter, meant] : Named)
                if (escaped == letter) {
                    text += static_cast<char16_t>(meant);
                    named = true;
                }
            if (named) {
                chopLimit = text.size();
                continue;
            }
            const bool hex = escaped == 'x';
            const bool octal = escaped >= '0' && escaped <= '7';
            if (hex && i >= value.size())
                return ended();
            if ((hex && isHexDigit(value[i])) || octal) {
                std::uint32_t unit = octal ? static_cast<std::uint32_t>(escaped - '0') : 0;
                while (i < value.size() &&
                       (hex ? isHexDigit(value[i]) : value[i] >= '0' && value[i] <= '7')) {
                    unit = hex ? unit << 4 | static_cast<std::uint32_t>(hexValue(value[i]))
                               : unit << 3 | static_cast<std::uint32_t>(value[i] - '0');
                    ++i;
                }
                addUnit(unit);
                if (i >= value.size())
                    return ended();
                continue;
            }
            // A line end joins the lines; any other escaped character is dropped.
            if ((escaped == '\n' || escaped == '\r') && i < value.size() &&
                (value[i] == '\n' || value[i] == '\r') && value[i] != escaped)
                ++i;
            chopLimit = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopBlanks();
            read.list = true;
            read.texts.push_back(text);
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            std::size_t j = i + 1;
            while (j < value.size() && value[j] != '\\' && value[j] != '"' && value[j] != ',')
                ++j;
            utf8.add(value.substr(i, j - i), text);
            i = j;
        }
    }
    if (!quoted)
        chopBlanks();
    return ended();
}

// Qt's writing of a text it read: escaped, and quoted where blanks at either end or ',', ';'
// or '=' would change its reading. A digit after a numbered escape is escaped too, so that it
// is not read as part of it. A typed value's bytes are escaped beyond ASCII; a unit of a pair
// left alone, which no UTF-8 holds, is written as its number.
std::string escapedValue(std::string_view text) {
    const bool typedBytes = startsWith(text, "@ByteArray(") || startsWith(text, "@Variant(");
    constexpr char Hex[] = "0123456789abcdef";
    std::string escaped;
    bool escapeHexDigit = false;
    const auto hexEscape = [&](char32_t unit) {
        escaped += "\\x";
        bool leading = true;
        for (int shift = 12; shift >= 0; shift -= 4) {
            const auto digit = unit >> shift & 0xF;
            if (leading && digit == 0 && shift > 0)
                continue;
            leading = false;
            escaped += Hex[digit];
        }
        escapeHexDigit = true;
    };
    bool needsQuotes = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        char32_t point = 0;
        const bool whole = pointOfText(text, at, point);
        const char c = text[start];
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeHexDigit && isHexDigit(c)) {
            hexEscape(static_cast<unsigned char>(c));
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case '\0':
            escaped += "\\0";
            escapeHexDigit = true;
            break;
        case '\a':
            escaped += "\\a";
            break;
        case '\b':
            escaped += "\\b";
            break;
        case '\f':
            escaped += "\\f";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\v':
            escaped += "\\v";
            break;
        case '"':
        case '\\':
            escaped += '\\';
            escaped += c;
            break;
        default:
            if (!whole) {
                // No UTF-8: the program's own text, kept as its bytes.
                escaped += c;
            } else if (point <= 0x1F || (point >= 0x7F && typedBytes)) {
                for (const char16_t unit : unitsOfText(text.substr(start, at - start)))
                    hexEscape(unit);
            } else if (point >= 0xD800 && point < 0xE000) {
                hexEscape(point);
            } else {
                escaped += text.substr(start, at - start);
            }
        }
    }
    if (needsQuotes || (!escaped.empty() && (escaped.front() == ' ' || escaped.back() == ' ')))
        escaped = '"' + escaped + '"';
    return escaped;
}

// How Qt writes a text the program sets: '@' starts a typed value, so a text that starts with
// one is doubled; one that holds a NUL is marked as a text.
std::string writtenText(const std::string& value) {
    if (value.find('\0') != std::string::npos)
        return "@String(" + value + ")";
    if (startsWith(value, "@"))
        return "@" + value;
    return value;
}

// The text Qt's reading of a written text gives: a doubled '@', a marked text, a byte array, a
// streamed value; a rectangle, size or point of the right count, and an empty value, have none.
// Anything else, an unknown mark or a wrong count among them, is the text itself.
std::string textOf(const std::u16string& written) {
    const std::u16string_view text = written;
    const auto starts = [&](std::u16string_view start) { return text.starts_with(start); };
    if (!starts(u"@"))
        return textOfUnits(text);
    if (text.back() == u')') {
        const auto inner = [&](std::size_t start) {
            return text.substr(start, text.size() - start - 1);
        };
        // The bytes of both are the text's units cut to 8 bits.
        const auto bytesOf = [](std::u16string_view units) {
            std::string bytes;
            for (const char16_t unit : units)
                bytes += unit <= 0xFF ? static_cast<char>(unit) : '?';
            return bytes;
        };
        if (starts(u"@ByteArray("))
            return textOfUnits(utf16AsQtReads(bytesOf(inner(11))));
        if (starts(u"@String("))
            return textOfUnits(inner(8));
        if (starts(u"@Variant("))
            return variantText(bytesOf(inner(9)));
        if (starts(u"@DateTime("))
            return {};
        // Qt counts an argument after each blank and each ')'.
        const auto arguments = [&](std::size_t open) {
            std::size_t count = 0;
            for (const char16_t c : text.substr(open + 1))
                count += c == u' ' || c == u')';
            return count;
        };
        if ((starts(u"@Rect(") && arguments(5) == 4) || (starts(u"@Size(") && arguments(5) == 2) ||
            (starts(u"@Point(") && arguments(6) == 2) || text == u"@Invalid()")
            return {};
    }
    if (starts(u"@@"))
        return textOfUnits(text.substr(1));
    return textOfUnits(text);
}

// One line of the file from `position` as Qt parts them: blanks and empty lines before it and
// ';' comments are skipped; a line end inside quotes or after a backslash does not end it, and
// a ';' outside quotes does. `equals` is where its first '=' outside quotes stands.
bool nextLine(std::string_view data, std::size_t& position, std::string_view& line,
              std::size_t& equals) {
    bool inQuotes = false;
    equals = None;
    std::size_t start = position;
    while (start < data.size() && isSpace(data[start]))
        ++start;
    std::size_t i = start;
    while (i < data.size()) {
        const char c = data[i++];
        if (c == '=') {
            if (!inQuotes && equals == None)
                equals = i - 1 - start;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < data.size()) {
                const char escaped = data[i++];
                if (i < data.size() &&
                    ((escaped == '\n' && data[i] == '\r') || (escaped == '\r' && data[i] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < data.size() && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < data.size() && isSpace(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    position = i;
    line = data.substr(start, i - start);
    return !line.empty();
}

} // namespace

SettingsText::SettingsText(std::string_view data) {
    if (startsWith(data, "\xEF\xBB\xBF"))
        data.remove_prefix(3);
    std::string section;
    std::size_t position = 0;
    std::string_view line;
    std::size_t equals = None;
    while (nextLine(data, position, line, equals)) {
        if (line.front() == '[') {
            const std::string_view name = withoutBlanks(line.substr(1, line.find(']') - 1));
            if (isGeneral(name))
                section.clear();
            else if (name.size() == 8 && name.front() == '%' && isGeneral(name.substr(1)))
                section = std::string(name.substr(1)) + '/';
            else
                section = unescapedKey(name) + '/';
            continue;
        }
        // Anything else without a '=' is a comment or what Qt passes over.
        if (equals == None)
            continue;
        const std::string key = section + unescapedKey(withoutBlanks(line.substr(0, equals)));
        const ReadValue read = unescapedValue(line.substr(equals + 1));
        Value& value = values_[key];
        value.written.clear();
        for (const std::u16string& text : read.texts)
            value.written.push_back(textOfUnits(text));
        // A list has no text.
        value.text = read.list ? std::string() : textOf(read.texts.front());
    }
}

const std::string* SettingsText::find(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second.text;
}

void SettingsText::set(const std::string& key, const std::string& value) {
    values_[key] = {{writtenText(value)}, value};
}

std::string SettingsText::bytes() const {
    // A key's section is what comes before its first '/'; keys without one are "General".
    std::map<std::string, std::map<std::string, const Value*>> sections;
    for (const auto& [key, value] : values_) {
        const std::size_t slash = key.find('/');
        if (slash == std::string::npos)
            sections[{}][key] = &value;
        else
            sections[key.substr(0, slash)][key.substr(slash + 1)] = &value;
    }
    std::string bytes;
    for (const auto& [section, keys] : sections) {
        if (!bytes.empty())
            bytes += '\n';
        if (section.empty())
            bytes += "[General]\n";
        else if (isGeneral(section))
            bytes += "[%General]\n";
        else
            bytes += '[' + escapedKey(section) + "]\n";
        for (const auto& [key, value] : keys) {
            bytes += escapedKey(key) + '=';
            // As read, so that it reads back the same, a list as Qt writes one.
            for (std::size_t i = 0; i < value->written.size(); ++i)
                bytes += (i ? ", " : "") + escapedValue(value->written[i]);
            bytes += '\n';
        }
    }
    return bytes;
}
