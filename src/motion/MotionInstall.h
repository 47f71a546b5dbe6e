#pragma once
// Motion install: a keyframe motion and a numbered copy of every pose file it uses go into an
// install folder's "Kfm" and "Pse" subfolders, and a new keyframe file naming the copies is
// written there. The current motion is installed by the menu; a folder of keyframe files by
// the view's F8, which also keeps a log of every copy.

#include "motion/DocumentTool.h"

#include <optional>
#include <string>
#include <vector>

// The copy of pose number `number` of the motion `base` in the install folder: "_%02d", or
// "_%03d" for motions of more than 100 keyframes.
std::string poseCopyPath(const std::string& installFolder, const std::string& base, int number,
                         bool threeDigits);

class MotionInstall : public DocumentTool {
public:
    using DocumentTool::DocumentTool;

    void installMotion();
    void installMotionFolder();
    // Loads one keyframe file and installs it, with its lines in the log; a file that does
    // not load is passed over.
    void installKfm(const std::string& kfmPath, const std::string& installFolder, std::string& log);
    // The panel's motion into the folder; its lines appended to the log when there is one.
    // False when the install ended early.
    bool installInto(const std::string& installFolder, std::string* log);

private:
    // Where a keyframe's pose goes: its copy, whether this keyframe makes the copy (the first
    // use of its pose, and always the last keyframe), and the path the new keyframe file names.
    struct PlannedCopy {
        std::string path;
        bool made = false;
        std::string stored;
    };
    // Every keyframe's copy, or nothing, after its message, when the keyframe file could not
    // give one of their paths back.
    std::optional<std::vector<PlannedCopy>> planCopies(const std::string& folder);
    bool motionRootInUse();
    // The install folder from its browser, remembered.
    std::optional<std::string> chooseInstallFolder();
    // Copies the pose `from`, whose bytes are `bytes`, without replacing a file unless the
    // user allows it; false after the system's text when the copy fails for another reason.
    bool copyPose(const std::string& from, const std::string& bytes, const std::string& to);
};

inline constexpr const char* InstallLogName = "InstallFileList.txt";
