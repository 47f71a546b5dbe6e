/*
 * Keeps every setting as text in one map keyed by section and key. Integers are written through
 * formatInt and read back through parseIntInRange over the whole int range, so a value set as an
 * int can be read as a string and a numeric string can be read as an int.
 */
#include "MemorySettings.h"

#include "platform/TextFormat.h"

#include <climits>

std::string MemorySettings::getString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const {
    const auto found = values.find({section, key});
    return found == values.end() ? defaultValue : found->second;
}

void MemorySettings::setString(const std::string& section, const std::string& key,
                               const std::string& value) {
    values[{section, key}] = value;
}

int MemorySettings::getInt(const std::string& section, const std::string& key,
                           int defaultValue) const {
    const auto found = values.find({section, key});
    if (found == values.end())
        return defaultValue;
    // Stored text that yields no value through parsing, such as "abc" set by setString, gives the
    // default rather than an error.
    return parseIntInRange(found->second, INT_MIN, INT_MAX).value_or(defaultValue);
}

void MemorySettings::setInt(const std::string& section, const std::string& key, int value) {
    values[{section, key}] = formatInt(value);
}

bool MemorySettings::has(const std::string& section, const std::string& key) const {
    return values.count({section, key}) != 0;
}
