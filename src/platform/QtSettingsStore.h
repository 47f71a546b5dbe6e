#pragma once
// Settings kept where Qt keeps those of "Tolq Corporation" / "Tarvik", in the layout of Qt's
// settings files (SettingsText): a section is a group. The file is read at start only when it
// can be settings and may be read: one larger than any settings file, one that is no regular
// file and one the user can't read are left as they are, and the run goes on with the defaults
// and keeps its choices in memory; so does a run over a file the user can't write. The file is
// written whole through the one writer of every save, when the event loop next runs after a
// change and when asked to; a choice that can't be kept is told, once.

#include "platform/SettingsStore.h"
#include "platform/SettingsText.h"

#include <QTimer>

#include <functional>
#include <map>
#include <string>

class QtSettingsStore : public SettingsStore {
public:
    // What the user must know of the settings: that the file was not read, or that a choice
    // can't be kept. Told at most once a run.
    using Notice = std::function<void(const std::string& text)>;

    explicit QtSettingsStore(Notice notice = {});
    // What is not written yet is written; no one is told of it any more.
    ~QtSettingsStore() override;

    std::string getString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const override;
    void setString(const std::string& section, const std::string& key,
                   const std::string& value) override;
    int getInt(const std::string& section, const std::string& key, int defaultValue) const override;
    void setInt(const std::string& section, const std::string& key, int value) override;

    // Writes now what the file does not hold yet; a choice that can't be kept is told.
    void keep();

private:
    // Where the settings are kept, as Qt keeps those of the organization and the program.
    static std::string filePath();
    void keepPrivate();
    // The text the program goes by: the one held, else the default it asked with.
    std::string heldValue(const std::string& key) const;
    void put(const std::string& key, const std::string& text);
    // Why the file could not be written; empty when it was.
    std::string written();
    void tell(const std::string& text);
    std::string cannotWrite(const std::string& reason) const;

    Notice notice_;
    bool told_ = false;
    std::string path_;
    // False when the file was not read, or may not be written: the run's choices are then kept
    // in memory only.
    bool keepsFile_ = false;
    // What the file held as last read or written, with the run's choices.
    SettingsText held_;
    // What the run set, written over what the file holds when it is written, so that values
    // another run kept meanwhile stay.
    std::map<std::string, std::string> set_;
    bool unwritten_ = false;
    // Among the values not written, one the program did not go by before: a choice.
    bool choiceUnwritten_ = false;
    QTimer soon_;
    mutable std::map<std::string, std::string> defaults_;
};
