/*
 * Tells the user through the Prompter what became of a save, and returns whether it was refused,
 * too large, or written. A refusal or failure shows the system's reason with the stop icon, then
 * the caller's message with the caller's icon. writeAndTell checks the size, then writes, then
 * reports through tellWrite.
 */
#include "platform/SaveReport.h"

#include "platform/SaveTemporaries.h"

bool tellRefusal(Prompter& prompter, const std::error_code& refusal, const std::string& message,
                 MessageIcon icon) {
    if (!refusal)
        return false;
    // The reason always gets the stop icon; the caller's icon applies only to its own message.
    prompter.message(refusal.message(), MessageIcon::Stop);
    prompter.message(message, icon);
    return true;
}

bool tellSaveRefusal(Prompter& prompter, const std::string& path, const std::string& message,
                     MessageIcon icon) {
    const std::error_code refusal = saveRefusal(path);
    if (!refusal)
        return false;
    prompter.message(saveRefusalText(path, refusal), MessageIcon::Stop);
    prompter.message(message, icon);
    return true;
}

bool tellWrite(Prompter& prompter, const std::string& path, const WriteResult& written,
               const std::string& message, MessageIcon icon) {
    if (!written) {
        // A failed write that carries no error text shows only the caller's message.
        if (!written.error.empty())
            prompter.message(written.error, MessageIcon::Stop);
        prompter.message(message, icon);
        return false;
    }
    // A done write shows only warnings and still counts as written.
    tellNotYetSafe(prompter, path, written);
    return true;
}

bool tellTooLarge(Prompter& prompter, const std::string& path, std::size_t size, FileKind kind,
                  MessageIcon icon) {
    // A size equal to the kind's largest passes; one byte more is refused.
    if (size <= largestFileOf(kind))
        return false;
    prompter.message(tooLargeToSaveMessage(path, kind), icon);
    return true;
}

bool writeAndTell(Prompter& prompter, const std::string& path, std::string_view bytes,
                  FileKind kind, const std::string& message, MessageIcon icon) {
    // The size is checked first, so bytes too large are never written.
    if (tellTooLarge(prompter, path, bytes.size(), kind, icon))
        return false;
    return tellWrite(prompter, path, writeFileWhole(path, bytes), message, icon);
}

void tellNotYetSafe(Prompter& prompter, const std::string& path, const WriteResult& written) {
    for (const std::string& warning : writtenWarnings(path, written))
        prompter.message(warning, MessageIcon::Warning);
}

void tellCutShortSaves(Prompter& prompter, const std::string& path) {
    for (const std::string& kept : oldBytesLeftBeside(path))
        prompter.message(cutShortSaveMessage(path, kept), MessageIcon::Warning);
}
