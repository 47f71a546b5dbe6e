#pragma once
// Programs writing one settings file take turns: the turn is the lock file that Qt's own
// settings writer holds beside the file while it writes ("Tarvik.conf.lock"), so that our
// programs and any program writing through QSettings wait for each other. A lock left by a
// program that ended is taken over; one held by a program still running is waited for, a little.

#include <QLockFile>

#include <memory>
#include <string>

class SettingsLock {
public:
    enum class Outcome {
        Held,
        // Another program held it for the whole wait.
        HeldByAnother,
        // No lock file can be made beside the settings file (a folder closed to the user, a
        // full disk): no other writer can make one there either.
        NoLockFile,
    };

    // Waits for the turn of the settings file at `settingsPath`; it is held until the object goes.
    explicit SettingsLock(const std::string& settingsPath);
    Outcome outcome() const { return outcome_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::unique_ptr<QLockFile> lock_;
    Outcome outcome_ = Outcome::NoLockFile;
};

// What the user is told of a turn that did not come.
std::string heldByAnotherReason(const SettingsLock& lock);
