#include "motion/BatchExport.h"

#include "model/ModelMessages.h"
#include "motion/CTarvikDoc.h"
#include "motion/DocumentSettings.h"
#include "motion/MtnRecords.h"
#include "motion/PoseSource.h"
#include "motion/SaveOffers.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"
#include "platform/SettingsStore.h"
#include "platform/TextFormat.h"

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

// The end of a Make Mtns from Kfms run: the Part's words only when every keyframe file found
// was converted, with how many were; else how many of them were, and which were not and why.
std::string batchEndMessage(bool toTmpFolder, std::size_t converted,
                            const std::vector<std::string>& notConverted,
                            const std::string& folder) {
    const std::string where = toTmpFolder ? "Kfm/TmpMtn folder" : "Mtn folder";
    const std::size_t found = converted + notConverted.size();
    if (found == 0)
        return "No keyframe file (.kfm) was found in " + folder +
               ", so no Mtn files were generated.";
    const std::string count =
        (notConverted.empty() ? "" : formatInt(static_cast<long long>(converted)) + " of ") +
        formatInt(static_cast<long long>(found)) +
        (found == 1 ? " motion was converted" : " motions were converted");
    if (notConverted.empty())
        return "Mtn files are generated in " + where + "\n" + count + ".";
    std::string text =
        count + (converted == 0 ? "; no Mtn files were generated."
                                : "; their Mtn files are generated in " + where + ".");
    text += "\nNot converted:";
    for (const std::string& each : notConverted)
        text += "\n" + each;
    return text;
}

} // namespace

bool BatchExport::writeSix(const std::string& folder, const std::string& rest,
                           const std::vector<MtnRecord>& records) {
    bool all = true;
    for (const MtnPart part : MtnParts)
        all = doc_.writeMtnFile(part, joinPath(folder, mtnLayout(part).prefix + rest), records) &&
              all;
    return all;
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
    // The six files hold the same records: the poses are read, and told of, once.
    const MtnRecordsResult records = doc_.motionRecords(poses_);
    if (records.error != MtnReadError::None) {
        prompter_.message(mtnReadMessage(records), MessageIcon::Warning);
        return;
    }
    writeSix(folderOf(*path), name.substr(2), records.records);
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
    {
        // The names that no pose of the tree has in the registry are told once for the run.
        const GatheredUnknownJoints gathered;
        FolderVisits visits;
        visits.firstVisit(folder);
        for (const FolderEntry& entry : *entries)
            makeMtnsInFolder(entry, folder, visits);
    }
    prompter_.message(batchEndMessage(doc_.MtnToTmpFolder, converted_, notConverted_, folder),
                      notConverted_.empty() ? MessageIcon::Information : MessageIcon::Warning);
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
    // The poses are read before the motion is loaded, so a motion the writers would refuse is
    // neither loaded nor built, and is told of at the end with the pose that stopped it. The
    // six files are written from the very bytes read then.
    CachedPoseSource poses(poses_);
    if (const auto checked = doc_.kfmRecords(kfmPath, poses);
        checked && checked->error != MtnReadError::None) {
        notConverted(kfmPath, mtnReadMessage(*checked));
        return;
    }
    MtnRecordsResult records;
    {
        // The poses' unknown names were told as they were read above.
        const UntoldUnknownJoints told;
        if (!doc_.OpenKfmFile(kfmPath)) {
            notConverted(kfmPath, "the keyframe file could not be loaded");
            return;
        }
        editedWorkReplaced();
        records = doc_.motionRecords(poses);
    }
    if (records.error != MtnReadError::None) {
        notConverted(kfmPath, mtnReadMessage(records));
        return;
    }
    const std::string kfmFolder = folderOf(kfmPath);
    const std::string target = doc_.MtnToTmpFolder ? joinPath(kfmFolder, TmpMtnFolder)
                                                   : folderWithSeparator(kfmFolder) + "Mtn";
    std::error_code error;
    if (!std::filesystem::is_directory(target, error) &&
        !std::filesystem::create_directory(target, error))
        prompter_.message("Can't Create Direcrory: " + target, MessageIcon::Stop);
    if (writeSix(target, baseNameOf(doc_.KfmFileName) + ".mtn", records.records))
        ++converted_;
    else
        notConverted(kfmPath, "not all of its Mtn files could be written in " + target);
}

void BatchExport::notConverted(const std::string& kfmPath, const std::string& why) {
    notConverted_.push_back(kfmPath + ": " + why);
}
