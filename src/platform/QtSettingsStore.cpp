#include "platform/QtSettingsStore.h"

#include "platform/QtText.h"
#include "platform/TextFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>

namespace {

QString settingKey(const std::string& section, const std::string& key) {
    return toQString(section) + QLatin1Char('/') + toQString(key);
}

} // namespace

QtSettingsStore::QtSettingsStore() : settings_("Tolq Corporation", "Tarvik") {
    keepPrivate();
}

// The file holds the robot link's secrets: only its owner may read it. Qt rewrites it through a
// file that takes over the old one's permissions, so the file is made before Qt first writes it.
void QtSettingsStore::keepPrivate() {
    const QString path = settings_.fileName();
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

std::string QtSettingsStore::getString(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const {
    const QVariant value = settings_.value(settingKey(section, key));
    return value.isValid() ? toStdString(value.toString()) : defaultValue;
}

void QtSettingsStore::setString(const std::string& section, const std::string& key,
                                const std::string& value) {
    settings_.setValue(settingKey(section, key), toQString(value));
}

int QtSettingsStore::getInt(const std::string& section, const std::string& key,
                            int defaultValue) const {
    const QVariant value = settings_.value(settingKey(section, key));
    if (!value.isValid())
        return defaultValue;
    return parseIntInRange(toStdString(value.toString()), INT_MIN, INT_MAX).value_or(defaultValue);
}

void QtSettingsStore::setInt(const std::string& section, const std::string& key, int value) {
    settings_.setValue(settingKey(section, key), toQString(formatInt(value)));
}
