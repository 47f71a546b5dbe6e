#include "platform/SettingsLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

namespace {

// A write holds the turn for milliseconds; longer than this, the other program is stuck.
constexpr int WaitMilliseconds = 2000;
constexpr unsigned long Poll = 5;

} // namespace

SettingsLock::SettingsLock(const std::string& settingsPath) : path_(settingsPath + ".lock") {
    lock_ = std::make_unique<QLockFile>(QFile::decodeName(QByteArray::fromStdString(path_)));
    // Asked often: QLockFile's own wait sleeps a tenth of a second at least.
    QElapsedTimer waited;
    waited.start();
    while (!lock_->tryLock(0)) {
        if (lock_->error() != QLockFile::LockFailedError)
            return;
        if (waited.elapsed() >= WaitMilliseconds) {
            outcome_ = Outcome::HeldByAnother;
            return;
        }
        QThread::msleep(Poll);
    }
    outcome_ = Outcome::Held;
}

std::string heldByAnotherReason(const SettingsLock& lock) {
    return "another program has held its lock file " + lock.path() + " for more than " +
           std::to_string(WaitMilliseconds / 1000) + " seconds";
}
