#include "platform/SettingsLock.h"

#include <QFile>
#include <QString>

namespace {

// A write holds the turn for milliseconds; longer than this, the other program is stuck.
constexpr int WaitMilliseconds = 2000;

} // namespace

SettingsLock::SettingsLock(const std::string& settingsPath) : path_(settingsPath + ".lock") {
    lock_ = std::make_unique<QLockFile>(QFile::decodeName(QByteArray::fromStdString(path_)));
    if (lock_->tryLock(WaitMilliseconds))
        outcome_ = Outcome::Held;
    else if (lock_->error() == QLockFile::LockFailedError)
        outcome_ = Outcome::HeldByAnother;
}

std::string heldByAnotherReason(const SettingsLock& lock) {
    return "another program has held its lock file " + lock.path() + " for more than " +
           std::to_string(WaitMilliseconds / 1000) + " seconds";
}
