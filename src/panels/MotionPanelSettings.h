#pragma once
// The Motion Control panel's kept values: the loop and "Use Motion Root" boxes, the motion
// root folder, the interval dialog's "set as default value" and the folder of the last pose
// file chosen. Read when the panel is made; each written at once when the user changes it.

#include "motion/KfmFile.h"

#include <optional>
#include <string>

class SettingsStore;

class MotionPanelSettings {
public:
    // A root is kept whole up to the longest path a keyframe file holds; "Set" refuses a
    // longer one, since no pose below it could be stored.
    static constexpr std::size_t MotionRootLimit = MaxKfmPathLength;

    // The store outlives the settings.
    explicit MotionPanelSettings(SettingsStore& store);

    bool loop() const { return loop_ != 0; }
    void setLoop(bool ticked);

    bool useMotionRoot() const { return useMotionRoot_ != 0; }
    void setUseMotionRoot(bool ticked);
    // The box's live state as a keyframe is appended, kept without writing the setting.
    void takeUseMotionRoot(bool ticked) { useMotionRoot_ = ticked ? 1 : 0; }

    const std::string& motionRoot() const { return motionRoot_; }
    // "Set": the folder chosen, or none when the browser was cancelled; the root is written
    // back either way. False, with the root as it was, for a folder longer than the limit.
    bool chooseMotionRoot(const std::optional<std::string>& chosen);
    // What the user is told of a folder that "Set" refused.
    std::string tooLongRootMessage(const std::string& folder) const;

    bool rememberDefault() const { return rememberDefault_ != 0; }
    void setRememberDefault(bool ticked);

    // Where the pose file dialog of Add Pose and Insert Pose starts.
    std::string poseFolder() const;
    // The chosen file's folder, up to and including its last separator, is kept.
    void takePoseFile(const std::string& path);

private:
    SettingsStore& store_;
    int loop_ = 0;
    int useMotionRoot_ = 1;
    std::string motionRoot_;
    int rememberDefault_ = 0;
};
