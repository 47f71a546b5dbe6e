#pragma once
// Profile values by section and key, as the program keeps them between runs.

#include <string>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string getString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const = 0;
    virtual void setString(const std::string& section, const std::string& key,
                           const std::string& value) = 0;
    virtual int getInt(const std::string& section, const std::string& key,
                       int defaultValue) const = 0;
    virtual void setInt(const std::string& section, const std::string& key, int value) = 0;

    // Reals are kept as "%f" text, read back whatever the user's locale.
    double getReal(const std::string& section, const std::string& key, double defaultValue) const;
    // As getReal for a value kept as float: one beyond the float range gives the default.
    float getFloat(const std::string& section, const std::string& key, float defaultValue) const;
    void setReal(const std::string& section, const std::string& key, double value);
};
