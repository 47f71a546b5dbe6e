/*
 * Reals are kept as text through the store's own string methods: each getter reads the text and
 * falls back to the default where it is empty or does not parse.
 */
#include "platform/SettingsStore.h"

#include "platform/TextFormat.h"

double SettingsStore::getReal(const std::string& section, const std::string& key,
                              double defaultValue) const {
    const std::string text = getString(section, key, std::string());
    // An absent key reads as the empty default, so it and a stored empty text both give
    // defaultValue.
    if (text.empty())
        return defaultValue;
    return parseReal(text).value_or(defaultValue);
}

float SettingsStore::getFloat(const std::string& section, const std::string& key,
                              float defaultValue) const {
    return parseFloat(getString(section, key, std::string())).value_or(defaultValue);
}

void SettingsStore::setReal(const std::string& section, const std::string& key, double value) {
    setString(section, key, formatReal(value));
}
