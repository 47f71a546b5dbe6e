#pragma once
// Settings kept by Qt under "Tolq Corporation" / "Tarvik": a section is a group.

#include "platform/SettingsStore.h"

#include <QSettings>

class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore();

    std::string getString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const override;
    void setString(const std::string& section, const std::string& key,
                   const std::string& value) override;
    int getInt(const std::string& section, const std::string& key, int defaultValue) const override;
    void setInt(const std::string& section, const std::string& key, int value) override;

private:
    void keepPrivate();

    mutable QSettings settings_;
};
