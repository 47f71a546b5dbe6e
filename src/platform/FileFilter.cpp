/*
 * Turns a pipe-separated filter string into Qt name filters: parts are taken as label and pattern
 * pairs until a blank label, each pattern list is split on semicolons, and the label's own
 * bracketed patterns are replaced by the rebuilt list.
 */
#include "platform/FileFilter.h"

#include <sstream>

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

std::vector<std::string> dialogNameFilters(const std::string& filter) {
    const std::vector<std::string> parts = split(filter, '|');
    std::vector<std::string> filters;
    // A last label with no pattern part after it is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string label = trimmed(parts[i]);
        if (label.empty())
            break;
        std::string patterns;
        for (const std::string& raw : split(parts[i + 1], ';')) {
            const std::string pattern = trimmed(raw);
            if (pattern.empty())
                continue;
            // "*.*" becomes "*" so files without an extension show too.
            if (pattern == "*.*") {
                patterns += (patterns.empty() ? "" : " ") + std::string("*");
                continue;
            }
            patterns += (patterns.empty() ? "" : " ") + pattern;
            // An upper-case copy follows each pattern that differs from it: "*.pse" adds "*.PSE",
            // while "*" adds nothing.
            if (upper(pattern) != pattern)
                patterns += " " + upper(pattern);
        }
        // "Pose Files (*.pse)" keeps "Pose Files"; a label without " (" is kept whole.
        const std::size_t paren = label.find(" (");
        const std::string name = paren == std::string::npos ? label : label.substr(0, paren);
        filters.push_back(name + " (" + patterns + ")");
    }
    return filters;
}
