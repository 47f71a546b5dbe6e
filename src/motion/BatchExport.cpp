#include "motion/BatchExport.h"

#include "motion/CTarvikDoc.h"
#include "motion/DocumentSettings.h"
#include "motion/PoseSource.h"
#include "motion/SaveOffers.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr const char* AllPrefix = "a_";

// Sub-trees the robot's special motions live in; they are never converted in a batch.
bool skippedFolderMessage(const std::string& name, std::string& message) {
    const std::string lower = toLowerAscii(name);
    if (lower == "sp_motion")
        message = "Skip SP_Motion Folder";
    else if (lower == "dp_motion")
        message = "Skip DP_Motion Folder";
    else
        return false;
    return true;
}

} // namespace

void BatchExport::writeSix(const std::string& folder, const std::string& rest) {
    // The six writers read the same poses: each file is read once for all of them.
    CachedPoseSource poses(poses_);
    for (const MtnPart part : MtnParts)
        doc_.WriteMtn(part, joinPath(folder, mtnLayout(part).prefix + rest), &poses);
}

void BatchExport::exportAllSortOfMtn() {
    const std::string initialName = AllPrefix + baseNameOf(doc_.KfmFileName) + ".mtn";
    const auto path = prompter_.chooseFile(saveFileDialog(
        MtnFilter, "mtn", initialName, settings_.getString(FileSection, MtnFilePathKey, "")));
    if (!path)
        return;
    const std::string name = fileNameOf(*path);
    if (name.compare(0, 2, AllPrefix) != 0) {
        prompter_.message("Please use a_ prefix naming rule", MessageIcon::Stop);
        return;
    }
    settings_.setString(FileSection, MtnFilePathKey, folderWithSeparator(*path));
    writeSix(folderOf(*path), name.substr(2));
}

void BatchExport::makeMtnsFromKfms() {
    if (!doc_.OfferToSaveEdited(OfferingAction::BatchLoadsMotions))
        return;
    const auto chosen = prompter_.chooseFolder(
        KfmFolderTitle, settings_.getString(FileSection, KfmToMtnFolderKey, ""));
    if (!chosen)
        return;
    const std::string folder = withoutTrailingSeparator(*chosen);
    settings_.setString(FileSection, KfmToMtnFolderKey, folder);
    doc_.MtnToTmpFolder = !prompter_.ask("Do you Save Mtn Files in Mtn Folder?\n[Yes]: in Mtn "
                                         "Folder\n[No ]: in Kfm/TmpMtn Folder",
                                         MessageIcon::Question);
    const auto entries = listFolder(folder);
    if (!entries) {
        prompter_.message("NO file in Selected Folder", MessageIcon::Stop);
        return;
    }
    FolderVisits visits;
    visits.firstVisit(folder);
    for (const FolderEntry& entry : *entries)
        makeMtnsInFolder(entry, folder, visits);
    prompter_.message(doc_.MtnToTmpFolder ? "Mtn files are generated in Kfm/TmpMtn folder"
                                          : "Mtn files are generated in Mtn folder",
                      MessageIcon::Information);
}

void BatchExport::makeMtnsInFolder(const FolderEntry& entry, const std::string& folder,
                                   FolderVisits& visits) {
    const std::string path = joinPath(folder, entry.name);
    if (!entry.isDirectory) {
        if (hasExtension(entry.name, ".kfm"))
            makeMtnsFromKfm(path);
        return;
    }
    if (std::string message; skippedFolderMessage(entry.name, message)) {
        prompter_.message(message, MessageIcon::Warning);
        return;
    }
    if (!visits.firstVisit(path))
        return;
    const auto entries = listFolder(path);
    if (!entries)
        return;
    for (const FolderEntry& inner : *entries)
        makeMtnsInFolder(inner, path, visits);
}

void BatchExport::makeMtnsFromKfm(const std::string& kfmPath) {
    if (!doc_.OpenKfmFile(kfmPath))
        return;
    editedWorkReplaced();
    const std::string kfmFolder = folderOf(kfmPath);
    const std::string target = doc_.MtnToTmpFolder ? joinPath(kfmFolder, TmpMtnFolder)
                                                   : folderWithSeparator(kfmFolder) + "Mtn";
    std::error_code error;
    if (!std::filesystem::is_directory(target, error) &&
        !std::filesystem::create_directory(target, error))
        prompter_.message("Can't Create Direcrory: " + target, MessageIcon::Stop);
    writeSix(target, baseNameOf(doc_.KfmFileName) + ".mtn");
}
