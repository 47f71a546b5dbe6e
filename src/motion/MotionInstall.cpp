#include "motion/MotionInstall.h"

#include "content/LastError.h"
#include "model/ModelMessages.h"
#include "motion/CTarvikDoc.h"
#include "motion/CannotOpen.h"
#include "motion/DataImport.h"
#include "motion/DocumentSettings.h"
#include "motion/DocumentWindows.h"
#include "motion/KfmFile.h"
#include "motion/PoseFile.h"
#include "motion/PoseSource.h"
#include "motion/SaveOffers.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SaveReport.h"
#include "platform/SettingsStore.h"
#include "platform/WholeFileWriting.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Motions of more than this many keyframes number their copies with three digits.
constexpr int TwoDigitKeyframes = 100;

std::string exists(const std::string& path) {
    return "File " + replacedFileName(path) + " exists, Overwrite it?";
}

std::string padded(int number, std::size_t width) {
    std::string digits = std::to_string(number);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

} // namespace

std::string poseCopyPath(const std::string& installFolder, const std::string& base, int number,
                         bool threeDigits) {
    return joinPath(joinPath(installFolder, "Pse"),
                    base + "_" + padded(number, threeDigits ? 3 : 2) + ".pse");
}

bool MotionInstall::motionRootInUse() {
    if (doc_.windows() && doc_.windows()->useMotionRoot())
        return true;
    prompter_.message("Please Use Motion Root System", MessageIcon::Warning);
    return false;
}

std::optional<std::string> MotionInstall::chooseInstallFolder() {
    const auto chosen = prompter_.chooseFolder(
        InstallFolderTitle, settings_.getString(FileSection, InstallFolderKey, ""));
    if (!chosen)
        return std::nullopt;
    const std::string folder = withoutTrailingSeparator(*chosen);
    settings_.setString(FileSection, InstallFolderKey, folder);
    return folder;
}

void MotionInstall::installMotion() {
    if (!motionRootInUse())
        return;
    if (const auto folder = chooseInstallFolder())
        installInto(*folder, nullptr);
}

void MotionInstall::installMotionFolder() {
    if (!motionRootInUse())
        return;
    if (!doc_.OfferToSaveEdited(OfferingAction::BatchLoadsMotions))
        return;
    const auto kfmFolder = prompter_.chooseFolder(
        "Set Kfm Folder", settings_.getString(FileSection, InstallFolderKey, ""));
    if (!kfmFolder)
        return;
    const auto chosen = chooseInstallFolder();
    if (!chosen)
        return;
    const std::string& folder = *chosen;
    const std::string logPath = joinPath(folder, InstallLogName);
    if (tellSaveRefusal(prompter_, logPath, "Can't open list file", MessageIcon::Warning))
        return;
    std::vector<FolderEntry> matches;
    if (const auto entries = listFolder(withoutTrailingSeparator(*kfmFolder)))
        for (const FolderEntry& entry : *entries)
            if (hasExtension(entry.name, ".kfm"))
                matches.push_back(entry);
    std::string log;
    if (matches.empty()) {
        prompter_.message("There is no kfm file", MessageIcon::Stop);
    } else {
        for (const FolderEntry& entry : matches)
            if (!entry.isDirectory)
                installKfm(joinPath(withoutTrailingSeparator(*kfmFolder), entry.name), folder, log);
    }
    // An earlier log is replaced, by an empty one when there was nothing to install.
    tellWrite(prompter_, logPath, writeFileWhole(logPath, log), "Can't open list file",
              MessageIcon::Warning);
}

void MotionInstall::installKfm(const std::string& kfmPath, const std::string& installFolder,
                               std::string& log) {
    doc_.InstallMap.clear();
    if (!doc_.OpenKfmFile(kfmPath))
        return;
    editedWorkReplaced();
    installInto(installFolder, &log);
}

// A copy is a whole write like every save: an existing copy is replaced only by a complete one
// and keeps its mode, a new one takes its source's, and a link is followed to the file it names.
bool MotionInstall::copyPose(const std::string& from, const std::string& bytes,
                             const std::string& to) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(to, error))) {
        // Installing into the poses' own folder: the pose already is its copy.
        std::error_code ignored;
        if (fs::equivalent(from, to, ignored))
            return true;
        if (!prompter_.ask(exists(to), MessageIcon::Warning))
            return true;
    }
    const WriteResult written = writeCopyWhole(to, bytes, from);
    if (!written) {
        ShowLastError(prompter_, written.error);
        return false;
    }
    tellNotYetSafe(prompter_, to, written);
    return true;
}

std::optional<std::vector<MotionInstall::PlannedCopy>>
MotionInstall::planCopies(const std::string& folder) {
    DocumentWindows* windows = doc_.windows();
    const int count = windows->keyframeCount();
    const bool threeDigits = count > TwoDigitKeyframes;
    const int reserved = threeDigits ? 999 : 99;
    const std::string base = baseNameOf(doc_.KfmFileName);
    const std::string storedFolder = installFolderForm(folder);
    std::map<std::string, std::string> planned;
    std::vector<PlannedCopy> copies;
    int next = 0;
    for (int k = 0; k < count; ++k) {
        const std::string source = windows->posePath(k);
        const bool last = k == count - 1;
        PlannedCopy copy;
        if (const auto found = planned.find(source); found != planned.end() && !last) {
            copy.path = found->second;
        } else {
            // The last keyframe's number is kept for it alone, so a motion of more than a
            // thousand keyframes steps over it.
            if (!last && next == reserved)
                ++next;
            const int number = last ? reserved : next++;
            copy.path = poseCopyPath(folder, base, number, threeDigits);
            copy.made = true;
            planned.emplace(source, copy.path);
        }
        copy.stored = storedFolder + nativeToStored(copy.path.substr(folder.size()));
        if (const KfmPathFault fault = kfmPathFault(installedNativeTail(folder, copy.path));
            fault != KfmPathFault::None) {
            prompter_.message(kfmPathRefusal(copy.path, fault), MessageIcon::Warning);
            return std::nullopt;
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

bool MotionInstall::installInto(const std::string& requestedFolder, std::string* log) {
    DocumentWindows* windows = doc_.windows();
    if (!windows)
        return false;
    const std::string folder = withoutTrailingSeparator(requestedFolder);
    // Every refusal comes before anything is written: a copy whose path the keyframe file could
    // not give back, a pose that can't be read, a keyframe file too large to be read again.
    const std::optional<std::vector<PlannedCopy>> copies = planCopies(folder);
    if (!copies)
        return false;
    const std::string kfmPath = joinPath(joinPath(folder, "Kfm"), doc_.KfmFileName);
    // Each pose is read once to plan, once to copy: memory holds one pose at a time.
    const auto readSource = [this](const std::string& source) {
        PoseBytes bytes = poses_.read(source);
        if (!bytes)
            prompter_.message(unreadPoseMessage(source, bytes, cannotOpen(source)),
                              MessageIcon::Warning);
        return bytes;
    };
    std::vector<KfmWriteKeyframe> keyframes;
    for (int k = 0; k < static_cast<int>(copies->size()); ++k) {
        const PoseBytes bytes = readSource(windows->posePath(k));
        if (!bytes)
            return false;
        KfmWriteKeyframe keyframe;
        keyframe.path = (*copies)[static_cast<std::size_t>(k)].stored;
        keyframe.interval = windows->interval(k);
        for (const PoseEntry& entry : readPose(*bytes, InteractivePoseReading).entries)
            keyframe.degrees.push_back(entry.degrees);
        keyframes.push_back(std::move(keyframe));
    }
    const std::string kfmText = writeKfm(keyframes);
    if (tellTooLarge(prompter_, kfmPath, kfmText.size(), FileKind::KeyframeMotion,
                     MessageIcon::Warning))
        return false;
    std::error_code error;
    if (fs::exists(kfmPath, error) && !prompter_.ask(exists(kfmPath), MessageIcon::Warning))
        return false;
    if (log)
        *log += "\nKfm: " + kfmPath + "\n";
    if (tellInstallRefusal(prompter_, folder, kfmPath))
        return false;
    makeInstallFolders(folder);

    doc_.InstallMap.clear();
    // The names that no pose of the motion has in the registry are told once for the motion.
    const GatheredUnknownJoints gathered;
    for (int k = 0; k < static_cast<int>(copies->size()); ++k) {
        const PlannedCopy& copy = (*copies)[static_cast<std::size_t>(k)];
        const std::string source = windows->posePath(k);
        const PoseBytes bytes = readSource(source);
        if (!bytes)
            return false;
        if (copy.made) {
            // A motion whose install ended early leaves no keyframe file naming half its poses.
            if (!copyPose(source, *bytes, copy.path))
                return false;
            doc_.InstallMap.emplace(source, copy.path);
        }
        if (log)
            *log += "\t" + source + " -> " + copy.path + "\n";
        doc_.checkPoseForWriting(readPose(*bytes, InteractivePoseReading));
    }
    return tellWrite(prompter_, kfmPath, writeFileWhole(kfmPath, kfmText), cannotOpen(kfmPath),
                     MessageIcon::Warning);
}
