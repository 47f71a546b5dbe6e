#include "platform/QtSettingsStore.h"

#include "platform/QtText.h"
#include "platform/TextFormat.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <climits>
#include <system_error>

#include <sys/stat.h>

namespace {

// The settings hold some eighty values, about thirty of them paths of at most 4,096 bytes,
// which the file may spell with several characters a byte: well under a megabyte.
constexpr qint64 LargestSettingsFile = 4 * 1024 * 1024;

QString settingKey(const std::string& section, const std::string& key) {
    return toQString(section) + QLatin1Char('/') + toQString(key);
}

// Why the file is not read as settings; none for a file that may be, or that is not there.
// Asked of the path alone, before Qt opens it: Qt's open of a fifo would hold the start until
// someone wrote to it.
std::error_code refusalToRead(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    if (const std::error_code refusal = typeRefusal(status.st_mode))
        return refusal;
    if (status.st_size > LargestSettingsFile)
        return std::make_error_code(std::errc::file_too_large);
    return {};
}

} // namespace

QtSettingsStore::QtSettingsStore(Notice notice) : notice_(std::move(notice)) {
    const QString path = filePath();
    if (const std::error_code refusal = refusalToRead(path)) {
        tell("Tarvik's settings file " + toStdString(path) + " was not read (" + refusal.message() +
             "). Tarvik starts with its default settings, and the choices made now will not be "
             "kept.");
        return;
    }
    // That one file only: Qt would also read an organization-wide file and the system's.
    settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
    keepPrivate();
}

QtSettingsStore::~QtSettingsStore() = default;

QString QtSettingsStore::filePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/Tolq Corporation/Tarvik.conf";
}

// The file holds the robot link's secrets: only its owner may read it. Qt rewrites it through a
// file that takes over the old one's permissions, so the file is made before Qt first writes it.
void QtSettingsStore::keepPrivate() {
    const QString path = settings_->fileName();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return;
    if (!info.exists()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void QtSettingsStore::tell(const std::string& text) {
    if (told_)
        return;
    told_ = true;
    if (notice_)
        notice_(text);
}

QString QtSettingsStore::value(const QString& key) const {
    return settings_ ? settings_->value(key).toString() : unwritten_.value(key);
}

bool QtSettingsStore::holds(const QString& key) const {
    return settings_ ? settings_->contains(key) : unwritten_.contains(key);
}

QString QtSettingsStore::heldValue(const QString& key) const {
    return holds(key) ? value(key) : defaults_.value(key);
}

void QtSettingsStore::put(const QString& key, const QString& text) {
    if (!settings_) {
        unwritten_.insert(key, text);
        return;
    }
    // The program writes back values it only read as well; only a changed one is a choice.
    const bool choice = heldValue(key) != text;
    settings_->setValue(key, text);
    if (!choice || told_)
        return;
    // Qt writes the file later and says nothing when it can't: whether it can is asked now.
    const QString path = settings_->fileName();
    if (const std::error_code refusal = saveRefusal(QFile::encodeName(path).toStdString()))
        tell("Tarvik's settings file " + toStdString(path) + " can't be written (" +
             refusal.message() + "): the choices made now will not be kept.");
}

std::string QtSettingsStore::getString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const {
    const QString name = settingKey(section, key);
    if (holds(name))
        return toStdString(value(name));
    defaults_.insert(name, toQString(defaultValue));
    return defaultValue;
}

void QtSettingsStore::setString(const std::string& section, const std::string& key,
                                const std::string& value) {
    put(settingKey(section, key), toQString(value));
}

int QtSettingsStore::getInt(const std::string& section, const std::string& key,
                            int defaultValue) const {
    const QString name = settingKey(section, key);
    if (!holds(name)) {
        defaults_.insert(name, toQString(formatInt(defaultValue)));
        return defaultValue;
    }
    return parseIntInRange(toStdString(value(name)), INT_MIN, INT_MAX).value_or(defaultValue);
}

void QtSettingsStore::setInt(const std::string& section, const std::string& key, int value) {
    put(settingKey(section, key), toQString(formatInt(value)));
}
