#pragma once
// Settings kept by Qt under "Tolq Corporation" / "Tarvik": a section is a group. The file is
// read at start only when it can be settings: one larger than any settings file, or one that
// is no regular file, is left as it is, and the run goes on with the defaults and keeps its
// choices in memory. A choice that can't be written to the file is told, once.

#include "platform/SettingsStore.h"

#include <QHash>
#include <QSettings>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QtSettingsStore : public SettingsStore {
public:
    // What the user must know of the settings: that the file was not read, or that a choice
    // can't be kept. Told at most once a run.
    using Notice = std::function<void(const std::string& text)>;

    explicit QtSettingsStore(Notice notice = {});
    ~QtSettingsStore() override;

    std::string getString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const override;
    void setString(const std::string& section, const std::string& key,
                   const std::string& value) override;
    int getInt(const std::string& section, const std::string& key, int defaultValue) const override;
    void setInt(const std::string& section, const std::string& key, int value) override;

private:
    // Where the settings are kept, as Qt keeps those of the organization and the program.
    static QString filePath();
    void keepPrivate();
    bool holds(const QString& key) const;
    QString value(const QString& key) const;
    // The text the program goes by: the one stored, else the default it asked with.
    QString heldValue(const QString& key) const;
    void put(const QString& key, const QString& text);
    void tell(const std::string& text);

    Notice notice_;
    bool told_ = false;
    // Null when the file was not read: the run's choices are then in `unwritten_` only.
    std::unique_ptr<QSettings> settings_;
    QHash<QString, QString> unwritten_;
    mutable QHash<QString, QString> defaults_;
};
