#include "platform/SettingsText.h"

#include "platform/TextFormat.h"

#include <array>
#include <cstdint>
#include <utility>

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

// Qt's files are UTF-8; it escapes keys by UTF-16 unit, and a byte that is no UTF-8 reads
// as U+FFFD.
std::u16string utf16Of(std::string_view bytes) {
    std::u16string units;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int length = lead < 0x80                   ? 1
                           : lead >= 0xC2 && lead < 0xE0 ? 2
                           : lead >= 0xE0 && lead < 0xF0 ? 3
                           : lead >= 0xF0 && lead < 0xF5 ? 4
                                                         : 0;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        bool whole = length > 0 && i + length <= bytes.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            whole = (next & 0xC0) == 0x80;
            point = point << 6 | (next & 0x3F);
        }
        constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!whole || point < Smallest[length] || point > 0x10FFFF ||
            (point >= 0xD800 && point < 0xE000)) {
            units += u'\uFFFD';
            ++i;
            continue;
        }
        if (point >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(point);
        }
        i += static_cast<std::size_t>(length);
    }
    return units;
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

std::string utf8Of(const std::u16string& units) {
    std::string bytes;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t point = units[i];
        if (point >= 0xD800 && point < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
        appendUtf8(bytes, point);
    }
    return bytes;
}

// A section or key as Qt names it: "\" stands for '/', "%XX" and "%UXXXX" for a UTF-16 unit.
std::string unescapedKey(std::string_view escaped) {
    const std::u16string units = utf16Of(escaped);
    std::u16string key;
    for (std::size_t i = 0; i < units.size();) {
        if (units[i] == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        const std::size_t first = i + 1 < units.size() && units[i + 1] == u'U' ? i + 2 : i + 1;
        const std::size_t digits = first == i + 2 ? 4 : 2;
        bool escape = units[i] == u'%' && i + 1 < units.size() && first + digits <= units.size();
        char16_t unit = 0;
        for (std::size_t k = first; escape && k < first + digits; ++k) {
            escape = units[k] < 0x80 && isHexDigit(static_cast<char>(units[k]));
            unit = static_cast<char16_t>(unit << 4 |
                                         (escape ? hexValue(static_cast<char>(units[k])) : 0));
        }
        if (escape) {
            key += unit;
            i = first + digits;
        } else {
            key += units[i++];
        }
    }
    return utf8Of(key);
}

std::string escapedKey(std::string_view key) {
    constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char16_t unit : utf16Of(key)) {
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

// Qt's reading of a value: a text, or a list where a ',' outside quotes parts it. Quotes keep
// blanks and ',', ';' and '='; a backslash starts an escape or joins the next line.
struct ReadValue {
    std::string text;
    bool list = false;
};

ReadValue unescapedValue(std::string_view value) {
    ReadValue read;
    std::string& text = read.text;
    bool inQuotes = false;
    bool quoted = false;
    std::size_t i = 0;
    std::size_t chopLimit = 0;
    const auto skipBlanks = [&] {
        while (i < value.size() && isBlank(value[i]))
            ++i;
        chopLimit = text.size();
    };
    const auto chopBlanks = [&] {
        while (text.size() > chopLimit && isBlank(text.back()))
            text.pop_back();
    };
    // A numbered escape stands for one UTF-16 unit.
    const auto addUnit = [&](std::uint32_t unit) {
        appendUtf8(text, unit & 0xFFFF);
        chopLimit = text.size();
    };
    skipBlanks();
    while (i < value.size()) {
        const char c = value[i];
        if (c == '\\') {
            if (++i >= value.size())
                return read;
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
                    text += meant;
                    named = true;
                }
            if (named) {
                chopLimit = text.size();
                continue;
            }
            const bool hex = escaped == 'x';
            const bool octal = escaped >= '0' && escaped <= '7';
            if (hex && i >= value.size())
                return read;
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
                    return read;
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
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            text += c;
            ++i;
        }
    }
    if (!quoted)
        chopBlanks();
    return read;
}

// Qt's writing of a text: '@' starts a typed value, so a text that starts with one is doubled;
// one that holds a NUL is marked as a text. A digit after a numbered escape is escaped too, so
// that it is not read as part of it; blanks at either end and ',', ';' or '=' are quoted.
std::string escapedValue(const std::string& value) {
    std::string text = value;
    if (text.find('\0') != std::string::npos)
        text = "@String(" + text + ")";
    else if (startsWith(text, "@"))
        text.insert(0, 1, '@');
    constexpr char Hex[] = "0123456789abcdef";
    const auto hexEscape = [&](std::string& into, unsigned char c) {
        into += "\\x";
        if (c >= 0x10)
            into += Hex[c >> 4];
        into += Hex[c & 0xF];
    };
    std::string escaped;
    bool needsQuotes = false;
    bool escapeHexDigit = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        if (escapeHexDigit && isHexDigit(c)) {
            hexEscape(escaped, byte);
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
            if (byte <= 0x1F) {
                hexEscape(escaped, byte);
                escapeHexDigit = true;
            } else {
                escaped += c;
            }
        }
    }
    if (needsQuotes || (!escaped.empty() && (escaped.front() == ' ' || escaped.back() == ' ')))
        escaped = '"' + escaped + '"';
    return escaped;
}

// Qt's reading of a text that starts with '@': a doubled '@', a marked text, a byte array; the
// other typed values have no text.
struct TypedValue {
    std::string text;
    bool typed = false;
};

TypedValue valueOf(const std::string& text) {
    if (!startsWith(text, "@"))
        return {text, false};
    if (text.back() == ')') {
        const auto inner = [&](std::size_t start) {
            return text.substr(start, text.size() - start - 1);
        };
        if (startsWith(text, "@ByteArray(")) {
            // Its bytes are the text's units cut to 8 bits, read back as UTF-8.
            std::string bytes;
            for (const char16_t unit : utf16Of(inner(11)))
                bytes += unit <= 0xFF ? static_cast<char>(unit) : '?';
            return {bytes, true};
        }
        if (startsWith(text, "@String("))
            return {inner(8), false};
        for (const char* kind : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("})
            if (startsWith(text, kind))
                return {{}, true};
        if (text == "@Invalid()")
            return {{}, true};
    }
    if (startsWith(text, "@@"))
        return {text.substr(1), false};
    return {text, false};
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
        const std::string_view written = line.substr(equals + 1);
        const ReadValue read = unescapedValue(written);
        const TypedValue typed = read.list ? TypedValue{{}, true} : valueOf(read.text);
        Value& value = values_[key];
        value.text = typed.text;
        value.kept.reset();
        if (typed.typed)
            value.kept = std::string(written);
    }
}

const std::string* SettingsText::find(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second.text;
}

void SettingsText::set(const std::string& key, const std::string& value) {
    values_[key] = {value, std::nullopt};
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
        for (const auto& [key, value] : keys)
            bytes += escapedKey(key) + '=' + value->kept.value_or(escapedValue(value->text)) + '\n';
    }
    return bytes;
}
