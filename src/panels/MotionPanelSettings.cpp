/*
 * Keeps the panel's values in the settings store: the loop box, the Use Motion Root box and the
 * root folder in one section, and the remember-default box and the last pose folder in another.
 * The constructor reads four of them once, and each setter writes its value back at once. The pose
 * folder is read afresh on every call.
 */
#include "panels/MotionPanelSettings.h"

#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/TextFormat.h"

namespace {

const char* const RootSection = "4000MOTION_ROOT";
const char* const LoopKey = "LOOP";
const char* const UseRootKey = "UseMOTION_ROOT";
const char* const FolderKey = "Folder";
const char* const DefaultFolder = "Please Set Your Motion Root";
const char* const MotionSection = "4000MotionDialog";
const char* const IntNumDefaultKey = "IntNumDefault";
const char* const PseFilePathKey = "PseFilePath";

} // namespace

// Absent entries give loop off, the motion root used, the placeholder folder and no remembered
// default.
MotionPanelSettings::MotionPanelSettings(SettingsStore& store)
    : store_(store), loop_(store.getInt(RootSection, LoopKey, 0)),
      useMotionRoot_(store.getInt(RootSection, UseRootKey, 1)),
      motionRoot_(store.getString(RootSection, FolderKey, DefaultFolder)),
      rememberDefault_(store.getInt(MotionSection, IntNumDefaultKey, 0)) {}

void MotionPanelSettings::setLoop(bool ticked) {
    loop_ = ticked ? 1 : 0;
    store_.setInt(RootSection, LoopKey, loop_);
}

void MotionPanelSettings::setUseMotionRoot(bool ticked) {
    useMotionRoot_ = ticked ? 1 : 0;
    store_.setInt(RootSection, UseRootKey, useMotionRoot_);
}

bool MotionPanelSettings::chooseMotionRoot(const std::optional<std::string>& chosen) {
    // A cancelled browser counts as taken and keeps the root. A folder one character over
    // MotionRootLimit returns false and writes the old root back.
    const bool taken = !chosen || chosen->size() <= MotionRootLimit;
    if (chosen && taken)
        motionRoot_ = *chosen;
    store_.setString(RootSection, FolderKey, motionRoot_);
    return taken;
}

std::string MotionPanelSettings::tooLongRootMessage(const std::string& folder) const {
    return "The folder " + folder + " is longer than the " +
           formatInt(static_cast<long long>(MotionRootLimit)) +
           " characters a keyframe file can store. The motion root stays " + motionRoot_ + ".";
}

void MotionPanelSettings::setRememberDefault(bool ticked) {
    rememberDefault_ = ticked ? 1 : 0;
    store_.setInt(MotionSection, IntNumDefaultKey, rememberDefault_);
}

std::string MotionPanelSettings::poseFolder() const {
    return store_.getString(MotionSection, PseFilePathKey, "");
}

void MotionPanelSettings::takePoseFile(const std::string& path) {
    store_.setString(MotionSection, PseFilePathKey, folderWithSeparator(path));
}
