#include "platform/QtSettingsStore.h"

#include "platform/FileCalls.h"
#include "platform/TextFormat.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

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
    const std::error_code unread = readFileWholeWithReason(path_, bytes, FileKind::Settings);
    if (unread && !isMissing(unread)) {
        tell("Tarvik's settings file " + path_ + " was not read (" + unread.message() +
             "). Tarvik starts with its default settings, and the choices made now will not be "
             "kept.");
        return;
    }
    held_ = SettingsText(bytes);
    if (!unread) {
        keepPrivate();
        // Written over, a file the user keeps from being written would lose what it holds.
        if (const std::error_code refusal = saveRefusal(path_)) {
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

std::string QtSettingsStore::heldValue(const std::string& key) const {
    if (const std::string* held = held_.find(key))
        return *held;
    const auto asked = defaults_.find(key);
    return asked == defaults_.end() ? std::string() : asked->second;
}

void QtSettingsStore::put(const std::string& key, const std::string& text) {
    // The program writes back values it only read as well; only a changed one is a choice.
    const bool choice = heldValue(key) != text;
    set_[key] = text;
    if (const std::string* held = held_.find(key); held && *held == text)
        return;
    held_.set(key, text);
    if (!keepsFile_)
        return;
    unwritten_ = true;
    choiceUnwritten_ = choiceUnwritten_ || choice;
    if (QCoreApplication::instance())
        soon_.start();
}

void QtSettingsStore::keep() {
    soon_.stop();
    if (!keepsFile_ || !unwritten_)
        return;
    const std::string failure = written();
    if (failure.empty()) {
        unwritten_ = choiceUnwritten_ = false;
        return;
    }
    // Values the program only went by are not missed; a choice is.
    if (choiceUnwritten_)
        tell(cannotWrite(failure));
}

std::string QtSettingsStore::written() {
    std::string bytes;
    const std::error_code unread = readFileWholeWithReason(path_, bytes, FileKind::Settings);
    // A file that can't be read now is not written over either.
    if (unread && !isMissing(unread))
        return unread.message();
    SettingsText text(bytes);
    for (const auto& [key, value] : set_)
        text.set(key, value);
    const std::string target = writeTargetOf(path_);
    bool made = false;
    if (isMissing(unread))
        if (const std::error_code refusal = madePrivate(target, made))
            return refusal.message();
    const WriteResult result = writeFileWhole(path_, text.bytes());
    if (!result) {
        if (made)
            ::unlink(target.c_str());
        return result.error;
    }
    held_ = std::move(text);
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
