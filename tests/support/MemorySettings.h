/*
 * Holds settings in memory behind SettingsStore, with the map public so a test can seed or inspect
 * entries.
 */
#pragma once
// Settings held in memory, for tests.

#include "platform/SettingsStore.h"

#include <map>
#include <string>
#include <utility>

class MemorySettings : public SettingsStore {
public:
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const override;
    void setString(const std::string& section, const std::string& key,
                   const std::string& value) override;
    int getInt(const std::string& section, const std::string& key, int defaultValue) const override;
    void setInt(const std::string& section, const std::string& key, int value) override;

    // Tells a stored key apart from one whose getter only returned its default.
    bool has(const std::string& section, const std::string& key) const;

    // Values are text whichever setter wrote them.
    std::map<std::pair<std::string, std::string>, std::string> values;
};
