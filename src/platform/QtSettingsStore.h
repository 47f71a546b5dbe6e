#pragma once
// Settings kept where Qt keeps those of "Tolq Corporation" / "Tarvik", in the layout of Qt's
// settings files (SettingsText): a section is a group. The file is read at start only when it
// can be settings and may be read: one larger than any settings file, one that is no regular
// file and one the user can't read are left as they are, and the run goes on with the defaults
// and keeps its choices in memory; so does a run over a file the user can't write, root
// included, as the file's mode says. Where a write of the file was cut short, the old bytes it
// kept beside the file are read in its place, and the user is told where they are; the next
// write lays its choices over them, not over what the cut write left.
// Several programs may run at once: each writes only what it changed, the values it set that
// differ from those it goes by, over the file as it is then, in its turn (SettingsLock). The
// file is written whole through the one writer of every save, when the event loop next runs
// after a change and when asked to; a choice that can't be kept is told, once.

#include "platform/SettingsStore.h"
#include "platform/SettingsText.h"

#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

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
    // The text the program goes by: the one held, else the default it asked with; none for a
    // key neither read nor asked for.
    std::optional<std::string> heldValue(const std::string& key) const;
    // The settings as they are now: the old bytes a cut-short write kept, where there are
    // any (named in `kept`), else the file.
    std::error_code currentBytes(std::string& bytes, std::vector<std::string>& kept) const;
    std::error_code writeRefusal() const;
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
    // What the file held when the run read it, with the run's choices.
    SettingsText held_;
    // The run's choices not written yet, written over what the file holds then, so that
    // values another run kept meanwhile stay.
    std::map<std::string, std::string> set_;
    QTimer soon_;
    mutable std::map<std::string, std::string> defaults_;
};
