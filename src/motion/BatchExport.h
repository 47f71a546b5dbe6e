#pragma once
// The commands that write all six kinds of motion file in one go: Export all sort of Mtn for
// the current motion, and Make Mtns from Kfms over every keyframe file of a folder tree, each
// motion's files going to the "Mtn" folder beside its keyframe folder (or "TmpMtn" inside it).

#include "motion/DocumentTool.h"

#include <string>
#include <vector>

class FolderVisits;
struct MtnRecord;
struct FolderEntry;

class BatchExport : public DocumentTool {
public:
    using DocumentTool::DocumentTool;

    void exportAllSortOfMtn();
    void makeMtnsFromKfms();
    // Loads one keyframe file and writes its six motion files; a file that does not load, or
    // whose poses the writers refuse, is passed over (and counted so), so another motion's
    // files are never written under its name.
    void makeMtnsFromKfm(const std::string& kfmPath);

private:
    // One entry of a listed folder: folders are walked depth first, keyframe files converted.
    void makeMtnsInFolder(const FolderEntry& entry, const std::string& folder,
                          FolderVisits& visits);
    // The six files of the records into one folder, "a_" + rest and so on, each writer
    // reporting on its own; false when any was not written.
    bool writeSix(const std::string& folder, const std::string& rest,
                  const std::vector<MtnRecord>& records);
    void notConverted(const std::string& kfmPath, const std::string& why);

    // What the keyframe files of a Make Mtns from Kfms run came to, told once at its end.
    std::size_t converted_ = 0;
    std::vector<std::string> notConverted_; // each the keyframe file and why
};

inline constexpr const char* KfmFolderTitle = "Set Kfm Folder To Make Mtn Files";
