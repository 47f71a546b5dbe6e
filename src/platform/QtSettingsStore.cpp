#include "platform/QtSettingsStore.h"

#include "platform/FileCalls.h"
#include "platform/SaveTemporaries.h"
#include "platform/SettingsLock.h"
#include "platform/TextFormat.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string settingKey(const std::string& section, const std::string& key) {
    return section + '/' + key;
}

bool isMissing(const std::error_code& error) {
    return error == std::errc::no_such_file_or_directory;
}

// A settings file not there yet is made private before a byte is in it, as the writer keeps
// the mode of the file it replaces; `made` tells whether this call made it.
std::error_code madePrivate(const std::string& target, bool& made) {
    made = false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
    if (error)
        return error;
    const int file = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        return errno == EEXIST ? std::error_code() : fileCalls::lastError();
    ::close(file);
    made = true;
    return {};
}

} // namespace

QtSettingsStore::QtSettingsStore(Notice notice) : notice_(std::move(notice)), path_(filePath()) {
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    QObject::connect(&soon_, &QTimer::timeout, &soon_, [this] { keep(); });
    std::string bytes;
    std::vector<std::string> kept;
    std::error_code unread;
    {
        // Not while another program writes it in place.
        const SettingsLock turn(path_);
        unread = currentBytes(bytes, kept);
    }
    const bool none = isMissing(unread) && kept.empty();
    if (unread && !none) {
        tell("Tarvik's settings file " + (kept.empty() ? path_ : kept.front()) + " was not read (" +
             unread.message() +
             "). Tarvik starts with its default settings, and the choices made now will not be "
             "kept.");
        return;
    }
    held_ = SettingsText(bytes);
    if (!kept.empty())
        tell("A write of Tarvik's settings file " + path_ +
             " was cut short. Tarvik starts with the settings it kept in " + kept.front() +
             ", and keeps them in " + path_ + " again with the next choice made.");
    if (!unread) {
        keepPrivate();
        // Written over, a file the user keeps from being written would lose what it holds.
        if (const std::error_code refusal = writeRefusal()) {
            tell(cannotWrite(refusal.message()));
            return;
        }
    }
    keepsFile_ = true;
}

QtSettingsStore::~QtSettingsStore() {
    notice_ = {};
    keep();
}

std::string QtSettingsStore::filePath() {
    return QFile::encodeName(
               QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               "/Tolq Corporation/Tarvik.conf")
        .toStdString();
}

// The file holds the robot link's secrets: only its owner may read it. Rights are taken from
// others only; none the owner took away is given back.
void QtSettingsStore::keepPrivate() {
    struct stat status {};
    if (::stat(path_.c_str(), &status) == 0 && (status.st_mode & (S_IRWXG | S_IRWXO)))
        ::chmod(path_.c_str(), status.st_mode & ~(S_IRWXG | S_IRWXO) & 07777);
}

std::error_code QtSettingsStore::currentBytes(std::string& bytes,
                                              std::vector<std::string>& kept) const {
    kept = oldBytesLeftBeside(path_);
    if (kept.empty())
        return readFileWholeWithReason(path_, bytes, FileKind::Settings);
    // The first copy kept is of the file before any cut write: each later one copies what the
    // cut write before it left.
    std::stable_sort(kept.begin(), kept.end(), [](const std::string& a, const std::string& b) {
        struct stat first {};
        struct stat second {};
        ::stat(a.c_str(), &first);
        ::stat(b.c_str(), &second);
        return first.st_mtim.tv_sec != second.st_mtim.tv_sec
                   ? first.st_mtim.tv_sec < second.st_mtim.tv_sec
                   : first.st_mtim.tv_nsec < second.st_mtim.tv_nsec;
    });
    return readFileWholeWithReason(kept.front(), bytes, FileKind::Settings);
}

// As an open for writing refuses it, and for root too as the file's mode says: root may write
// any file, but a settings file made read-only is kept from the program's writes.
std::error_code QtSettingsStore::writeRefusal() const {
    if (const std::error_code refusal = saveRefusal(path_))
        return refusal;
    struct stat status {};
    if (::geteuid() != 0 || ::stat(path_.c_str(), &status) != 0)
        return {};
    const mode_t mayWrite = status.st_uid == 0             ? S_IWUSR
                            : status.st_gid == ::getegid() ? S_IWGRP
                                                           : S_IWOTH;
    if (status.st_mode & mayWrite)
        return {};
    return std::make_error_code(std::errc::permission_denied);
}

void QtSettingsStore::tell(const std::string& text) {
    if (told_)
        return;
    told_ = true;
    if (notice_)
        notice_(text);
}

std::string QtSettingsStore::cannotWrite(const std::string& reason) const {
    return "Tarvik's settings file " + path_ + " can't be written (" + reason +
           "): the choices made now will not be kept.";
}

std::optional<std::string> QtSettingsStore::heldValue(const std::string& key) const {
    if (const std::string* held = held_.find(key))
        return *held;
    const auto asked = defaults_.find(key);
    if (asked == defaults_.end())
        return std::nullopt;
    return asked->second;
}

void QtSettingsStore::put(const std::string& key, const std::string& text) {
    // The program writes back values it only read as well; only a changed one is a choice.
    if (heldValue(key) == text)
        return;
    held_.set(key, text);
    set_[key] = text;
    if (keepsFile_ && QCoreApplication::instance())
        soon_.start();
}

void QtSettingsStore::keep() {
    soon_.stop();
    if (!keepsFile_ || set_.empty())
        return;
    if (const std::string failure = written(); !failure.empty())
        tell(cannotWrite(failure));
}

std::string QtSettingsStore::written() {
    const SettingsLock turn(path_);
    if (turn.outcome() == SettingsLock::Outcome::HeldByAnother)
        return heldByAnotherReason(turn);
    std::string bytes;
    std::vector<std::string> kept;
    const std::error_code unread = currentBytes(bytes, kept);
    const bool none = isMissing(unread) && kept.empty();
    // A file that can't be read now is not written over either.
    if (unread && !none)
        return unread.message();
    SettingsText text(bytes);
    for (const auto& [key, value] : set_)
        text.set(key, value);
    const std::string target = writeTargetOf(path_);
    bool made = false;
    if (none)
        if (const std::error_code refusal = madePrivate(target, made))
            return refusal.message();
    const WriteResult result = writeFileWhole(path_, text.bytes());
    if (!result) {
        if (made)
            ::unlink(target.c_str());
        return result.error;
    }
    set_.clear();
    // The file holds what they kept now; left, they would be read in its place again.
    for (const std::string& old : kept) {
        struct stat status {};
        if (::lstat(old.c_str(), &status) == 0 && status.st_uid == ::geteuid())
            ::unlink(old.c_str());
    }
    if (!result.notYetSafe.empty())
        tell(notYetSafeMessage(path_, result.notYetSafe));
    return {};
}

std::string QtSettingsStore::getString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const {
    const std::string name = settingKey(section, key);
    if (const std::string* held = held_.find(name))
        return *held;
    defaults_[name] = defaultValue;
    return defaultValue;
}

void QtSettingsStore::setString(const std::string& section, const std::string& key,
                                const std::string& value) {
    put(settingKey(section, key), value);
}

int QtSettingsStore::getInt(const std::string& section, const std::string& key,
                            int defaultValue) const {
    const std::string name = settingKey(section, key);
    const std::string* held = held_.find(name);
    if (!held) {
        defaults_[name] = formatInt(defaultValue);
        return defaultValue;
    }
    return parseIntInRange(*held, INT_MIN, INT_MAX).value_or(defaultValue);
}

void QtSettingsStore::setInt(const std::string& section, const std::string& key, int value) {
    put(settingKey(section, key), formatInt(value));
}
