#pragma once
// How a save tells the user what became of its write. A refusal or a failure shows the
// system's text first, with the stop icon, as the file commands show it, then the save's own
// message; a save that is done but whose folder could not be synced warns that the file may not
// yet be safe on disk, and counts as done; so do old bytes of the file left beside it.

#include "platform/Prompter.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

// True when the save is refused, after telling so.
bool tellRefusal(Prompter& prompter, const std::error_code& refusal, const std::string& message,
                 MessageIcon icon);

// True when a save to `path` is refused (saveRefusal), after telling so with its reason.
bool tellSaveRefusal(Prompter& prompter, const std::string& path, const std::string& message,
                     MessageIcon icon);

// True when the file was written, after any warning of it; false after telling the failure.
bool tellWrite(Prompter& prompter, const std::string& path, const WriteResult& written,
               const std::string& message, MessageIcon icon);

// True when `size` bytes are more than any file of the kind can be, so that its own reader
// would refuse the file, after telling so.
bool tellTooLarge(Prompter& prompter, const std::string& path, std::size_t size, FileKind kind,
                  MessageIcon icon);

// Writes `bytes` whole as a file of the kind and tells it as tellWrite does; bytes that its
// own reader would refuse are not written, told as tellTooLarge tells them.
bool writeAndTell(Prompter& prompter, const std::string& path, std::string_view bytes,
                  FileKind kind, const std::string& message, MessageIcon icon);

// The warnings alone, for a written file: its folder could not be synced, old bytes of it
// are left beside it.
void tellNotYetSafe(Prompter& prompter, const std::string& path, const WriteResult& written);

// For a file being opened: where saves of it that were cut short left its old bytes.
void tellCutShortSaves(Prompter& prompter, const std::string& path);
