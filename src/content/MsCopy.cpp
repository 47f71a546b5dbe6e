#include "content/MsCopy.h"

#include "content/LastError.h"
#include "content/VdaArchive.h"
#include "platform/BlockCopy.h"
#include "platform/FileIdentity.h"
#include "platform/Paths.h"
#include "platform/SaveReport.h"
#include "platform/WholeFileReading.h"
#include "platform/WholeFileWriting.h"

#include <array>
#include <optional>

namespace {

constexpr const char* MwcFileName = "VRN-5.MWC";
constexpr const char* MwcTarget = "VELD-K\\MW\\CONF\\VRN-5.MWC";

struct ArchiveItem {
    int kindCode;
    const char* systemTarget;
    const char* userTarget;
    const char* unknownKindMessage;
    const char* abortLine;
};

constexpr std::array<ArchiveItem, 3> Archives = {{
    {VdaMotion, "VELD-K\\MW\\DATA\\E\\SYSMTN.VDA", "VELD-K\\MW\\DATA\\P\\MOTION.VDA",
     "Unknown Motion VDA Type", "\r\nError: Copying Motion VDA! Aborted."},
    {VdaSound, "VELD-K\\MW\\DATA\\E\\SYSAUDIO.VDA", "VELD-K\\MW\\DATA\\P\\AUDIO.VDA",
     "Unknown Sound VDA Type", "\r\nError: Copying Audio VDA! Aborted."},
    {VdaLed, "VELD-K\\MW\\DATA\\E\\SYSLED.VDA", "VELD-K\\MW\\DATA\\P\\LED.VDA",
     "Unknown Led VDA Type", "\r\nError: Copying LED VDA! Aborted."},
}};

const ArchiveItem& archiveItem(int kindCode) {
    for (const ArchiveItem& item : Archives)
        if (item.kindCode == kindCode)
            return item;
    return Archives[0];
}

// The file name of a stored target: its log text is that name and "... ".
std::string logTextOf(const std::string& target) {
    return fileNameOf(target) + "... ";
}

// Copies whole or not at all, block by block, replacing a file already there; false after
// showing the system's text.
bool copyItem(const std::string& source, FileKind kind, const std::string& target,
              Prompter& prompter) {
    const auto cannotRead = [&](const std::error_code& error) {
        ShowLastError(prompter, unreadFileMessage(source, kind, error, error.message()));
        return false;
    };
    CopySource from;
    if (const std::error_code error = from.open(source, kind))
        return cannotRead(error);
    // The card's file may be the source itself under another name: it is there already, and
    // written over in place it would be emptied before it is read.
    if (sameFile(source, target))
        return true;
    // A new file on the card takes the source's mode, as a copy does.
    TemporaryBeside copy;
    if (const WriteResult created = copy.create(target, source); !created) {
        ShowLastError(prompter, created.error);
        return false;
    }
    // A failed write stays in the stream, and the commit reports it.
    const CopySource::Copied copied = from.copyTo(copy.file(), largestFileOf(kind));
    if (copied.readFailure)
        return cannotRead(copied.readFailure);
    const WriteResult written = copy.commit();
    if (!written) {
        ShowLastError(prompter, written.error);
        return false;
    }
    tellNotYetSafe(prompter, target, written);
    return true;
}

} // namespace

std::string msCopyTarget(int vdaKindCode, int archiveKind) {
    const ArchiveItem& item = archiveItem(vdaKindCode);
    if (archiveKind == SystemArchive)
        return item.systemTarget;
    if (archiveKind == UserArchive)
        return item.userTarget;
    return {};
}

MsCopyOutcome runMsCopy(const ContentSettings& settings, ContentLog& log, Prompter& prompter) {
    log.replace("Copying... \r\n");
    // The drive is used as stored: it is a root path here, and changing its case would name
    // another folder.
    const std::string& drive = settings.memoryCardDrive;
    if (drive.empty()) {
        prompter.message("No Memory Card drive is set. Choose it in Property.", MessageIcon::Stop);
        return MsCopyOutcome::NoDrive;
    }
    auto onCard = [&](const std::string& target) {
        return joinPath(drive, storedToNative(target));
    };

    if (settings.copy[MwcContent]) {
        log.append("MWC... ");
        const std::string source = joinPath(folderOf(settings.configurationPath), MwcFileName);
        if (!copyItem(source, FileKind::CompiledContent, onCard(MwcTarget), prompter)) {
            log.append("Error at MWC! Aborted.");
            return MsCopyOutcome::Aborted;
        }
    }

    struct Chosen {
        ContentKind content;
        int kindCode;
    };
    const std::array<Chosen, 3> chosen = {
        {{MtnContent, VdaMotion}, {SoundContent, VdaSound}, {LedContent, VdaLed}}};
    for (const Chosen& item : chosen) {
        if (!settings.copy[item.content])
            continue;
        const ArchiveItem& archive = archiveItem(item.kindCode);
        const std::string source =
            joinPath(settings.path(item.content), vdaKindInfo(item.kindCode)->archiveName);
        const std::string target =
            msCopyTarget(item.kindCode, settings.archiveKind[item.content - MtnContent]);
        if (target.empty()) {
            prompter.message(archive.unknownKindMessage, MessageIcon::Stop);
            return MsCopyOutcome::UnknownKind;
        }
        log.append(logTextOf(target));
        if (!copyItem(source, FileKind::Archive, onCard(target), prompter)) {
            log.append(archive.abortLine);
            return MsCopyOutcome::Aborted;
        }
    }
    log.append("\r\ndone.");
    return MsCopyOutcome::Done;
}
