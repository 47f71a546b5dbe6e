#include "platform/QtFileNames.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A name of the folder that Qt shows as `shown` stands for the file the user saw only where it
// is the real name of a file there and no other name in the folder shows the same.
bool namesOneFile(const std::string& folder, const QString& shown) {
    const std::string bytes = QFile::encodeName(shown).toStdString();
    int looksTheSame = 0;
    bool found = false;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().native();
        if (QFile::decodeName(QByteArray::fromStdString(name)) != shown)
            continue;
        ++looksTheSame;
        found = found || name == bytes;
    }
    return !error && found && looksTheSame == 1;
}

} // namespace

std::optional<std::string> fileNameBytes(const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    if (QFile::decodeName(bytes) != path)
        return std::nullopt;
    if (!path.contains(QChar::ReplacementCharacter))
        return bytes.toStdString();
    // Each part that Qt shows with U+FFFD is looked up in the folder before it.
    std::string before;
    const QStringList parts = path.split('/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::string folder = i == 0 ? "." : before.empty() ? "/" : before;
        if (parts[i].contains(QChar::ReplacementCharacter) && !namesOneFile(folder, parts[i]))
            return std::nullopt;
        before += (i > 0 ? "/" : "") + QFile::encodeName(parts[i]).toStdString();
    }
    return bytes.toStdString();
}

bool qtHoldsFileName(const std::string& path) {
    const QByteArray bytes = QByteArray::fromStdString(path);
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

std::string urlFileName(const QUrl& url) {
    std::string path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
    // A host comes before the path as "//host", as Qt's own local name of the URL has it.
    if (url.toLocalFile().startsWith("//"))
        path = "//" + url.host(QUrl::FullyEncoded).toStdString() + path;
    return path;
}

std::string unreadableNameMessage(const QString& path, NamedThing thing) {
    return std::string("The name of the ") + (thing == NamedThing::Folder ? "folder " : "file ") +
           path.toStdString() + " can't be read: it is not UTF-8 text.";
}
