#pragma once
// Walk and joint data import: tables of joint angles made outside the program become one pose
// file per used record in the target folder's "Pse" subfolder and a keyframe file without
// in-between frames in its "Kfm" subfolder, laid out as motion install lays out its folders.
// A record is one line; a short or malformed record ends the reading, and the records before
// it make the motion.

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

class Prompter;
class SettingsStore;

struct ImportedPose {
    std::string path;       // native, where the pose file goes
    std::string storedPath; // as the keyframe file names it: "\walks\Pse\..."
    std::string text;       // the pose file
};

// The table's file name; with a '.', cut before its last '.', lower case and without '_'.
std::string importMotionName(const std::string& tablePath);
// The folder's last component with a '\' before it, as stored paths of installed motions begin.
std::string installFolderForm(const std::string& folder);
// What a stored path of a file inside the install folder must read back as: the file's path
// from the folder's last native separator on ("/walks/Pse/walk_00.pse"). A '\' in it is part
// of a name, which the stored form would read as a separator.
std::string installedNativeTail(const std::string& folder, const std::string& path);
// The folder's "Kfm" and "Pse" subfolders, where they are not there yet.
void makeInstallFolders(const std::string& folder);
// True when the install folder's files could not be written, after telling why; asked before
// its subfolders are made: of a "Pse" there that is not a folder, then of the keyframe file
// where anything named "Kfm" is there, else of the install folder that would take "Kfm".
bool tellInstallRefusal(Prompter& prompter, const std::string& folder,
                        const std::string& keyframePath);

// Where the reading of the tables ended: the line (from 1) of the short or malformed record
// that ended it, 0 when a table was read to its end.
struct TableEnds {
    int badLine = 0;     // the legs or joint data table
    int bodyBadLine = 0; // the walk's body table, met while legs records were still read
};

// Legs table of twelve integers a record (microradians) and the optional body table of six
// reals a record; every other legs record is used, starting with the first.
std::vector<ImportedPose> walkPoses(std::string_view legs, const std::string_view* body,
                                    const std::string& folder, const std::string& motionName,
                                    const std::vector<std::string>& jointNames,
                                    TableEnds* ends = nullptr);
// Twenty reals a record, degrees of the joints in key order; every record is used.
std::vector<ImportedPose> jointDataPoses(std::string_view table, const std::string& folder,
                                         const std::string& motionName,
                                         const std::vector<std::string>& jointNames,
                                         TableEnds* ends = nullptr);

std::string walkKeyframePath(const std::string& folder, const std::string& motionName);
std::string jointDataKeyframePath(const std::string& folder, const std::string& motionName);
// The keyframe file listing the first `count` poses, ending with a line end.
std::string importKeyframeText(const std::vector<ImportedPose>& poses, std::size_t count);

struct ImportOutcome {
    bool started = false;         // false: ended before anything was written
    std::size_t posesWritten = 0; // the poses the keyframe file lists
    bool keyframeFileWritten = false;
};

// The imports after their dialogs: creates the subfolders, asks before replacing the keyframe
// file, checks that the tables read and the keyframe file can be created before any pose is
// written, writes the poses (replacing old ones without asking) and then the keyframe file
// whole. Every failure gives "Can't open file: %s" (warning icon) with the path; a pose that
// cannot be written ends the import with the poses written before it. A table whose reading
// ended at a bad record names the file and line; with no pose read nothing is written.
ImportOutcome installWalkMotion(Prompter& prompter, const std::string& legsPath,
                                const std::optional<std::string>& bodyPath,
                                const std::string& folder,
                                const std::vector<std::string>& jointNames);
ImportOutcome installJointDataMotion(Prompter& prompter, const std::string& tablePath,
                                     const std::string& folder,
                                     const std::vector<std::string>& jointNames);

// The whole commands with their dialogs and remembered folders: view key F12 and F9.
// `jointNames` are the joint registry's names in key order.
ImportOutcome makeWalkMotion(Prompter& prompter, SettingsStore& settings,
                             const std::vector<std::string>& jointNames);
ImportOutcome makeMotionFromJointData(Prompter& prompter, SettingsStore& settings,
                                      const std::vector<std::string>& jointNames);

inline constexpr const char* InstallFolderTitle = "Set Folder To Install Motion";
