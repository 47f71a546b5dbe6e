#pragma once
// File names that pass through Qt's text. Qt decodes a name as UTF-8 and shows each byte it
// can't decode as U+FFFD, so its text can't give back such a name: where the bytes are at
// hand they are taken, and a name known only by Qt's text is taken only where it can stand
// for one file alone.

#include <QString>

#include <optional>
#include <string>

class QUrl;

// The bytes of a path that Qt gives as text, as a file dialog returns it. Nothing where a part
// shown with U+FFFD is not the real name of the one entry of its folder that shows so: that
// text came from a name Qt could not decode, and names another file.
std::optional<std::string> fileNameBytes(const QString& path);

// True where Qt's text of the name gives back the same bytes.
bool qtHoldsFileName(const std::string& path);

// The bytes of a local file named by a URL, as a drop brings it: the percent-encoded URL keeps
// the bytes that Qt's text of the path would lose.
std::string urlFileName(const QUrl& url);

enum class NamedThing { File, Folder };

// What the user is told of a name that Qt's text can't hold.
std::string unreadableNameMessage(const QString& path, NamedThing thing = NamedThing::File);
