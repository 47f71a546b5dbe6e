#pragma once
// The motion being edited: one pose file per keyframe and, after each keyframe, the number of
// in-between frames before the next. Keyframe 0 lies at frame 0, keyframe k at the sum over
// the earlier keyframes of (interval + 1). At most 1024 keyframes; the last frame index never
// passes 11,249 through the user's commands.
//
// The Motion Control panel holds one and drives it; each command's dialogs stay with the panel,
// the effect on paths and intervals is here.

#include "model/Timelines.h"
#include "platform/Prompter.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class ListRefusal {
    None,
    Ignored,          // nothing to act on; the command does nothing and says nothing
    NoSelection,      // "No pose item selected."
    InsertAtFirst,    // "You can't insert first pose."
    RemoveFirst,      // "You can't remove first pose"
    PasteAtFirst,     // "You can't paste at first pose."
    TooManyPoses,     // "Sorry, You can't add more poses."
    TooManyFrames,    // "Sorry, You can't add more frame."
    TooLongMotion,    // "It seems too long motion, Sorry."
    NegativeInterval, // "Negative numbers are not supported"
    TooBigScale,      // "It seems too big scale factor!, Sorry."
    AlreadyKeyframe,  // "The selcted frame is already Keyframe! Aborted."
    KeyframesFull,    // "Error! Sorry, You can't add more poses. Quit Tarvik."
    NoPoseName,       // "Can't make pse name. Aborted."
    PoseNotSaved,     // "Can't make pse file. Aborted."
};

struct ListMessage {
    const char* text = nullptr; // nullptr: nothing to show
    MessageIcon icon = MessageIcon::None;
};
ListMessage listMessage(ListRefusal refusal);

// Which of the row commands a click leaves enabled.
struct RowCommands {
    bool insert = false, remove = false, copy = false, paste = false;
};

struct DeleteOutcome {
    int deleted = 0;
    ListRefusal refusal = ListRefusal::None; // NoSelection, or RemoveFirst after `deleted` rows
};

// Where Make Keyframe puts a new keyframe: inside the interval of keyframe `keyframe`,
// `offset` frames after it (1 to its interval).
struct KeyframeSpot {
    ListRefusal refusal = ListRefusal::None;
    int keyframe = 0;
    int offset = 0;
};

struct PasteOutcome {
    int pasted = 0;
    ListRefusal refusal = ListRefusal::None;
};

class KeyframeList {
public:
    static constexpr int InitialDefaultInterval = 10;

    int count() const { return static_cast<int>(paths_.size()); }
    bool empty() const { return paths_.empty(); }
    const std::vector<std::string>& paths() const { return paths_; }
    const std::string& path(int k) const { return paths_.at(static_cast<std::size_t>(k)); }
    // Entry k of the intervals; the last keyframe's entry carries no meaning for the motion.
    int interval(int k) const { return intervals_.at(static_cast<std::size_t>(k)); }
    const std::array<int, MaxKeyframes>& intervals() const { return intervals_; }

    int frameOf(int keyframe) const;
    // The last keyframe whose frame is at most `frame`; 0 for an empty list or frame 0.
    int keyframeOfFrame(int frame) const;

    // Set by every frame build; the guards of the commands measure from it.
    int lastFrameIndex() const { return lastFrameIndex_; }
    void setLastFrameIndex(int index) { lastFrameIndex_ = index; }
    // The pose file at which the last frame build stopped, empty when it completed: set by
    // every build.
    void setBuildStop(std::string posePath) { buildStop_ = std::move(posePath); }
    // Ours: why an export of the frames built would not be the whole motion (the last build
    // stopped at a pose file it could not open); empty when the frames are a whole build.
    std::string unbuiltFramesMessage() const;

    // -1 for none. The interval edit and its up-down act on it; the panel highlights it and
    // shows its interval in the edit.
    int selected() const { return selected_; }
    void select(int keyframe) { selected_ = keyframe; }
    // A selected keyframe that exists and is not the last.
    bool hasEditableSelection() const { return selected_ >= 0 && selected_ < count() - 1; }

    int defaultInterval() const { return defaultInterval_; }
    // The interval dialog's choice: with "set as default value" ticked it becomes the default.
    void takeIntervalChoice(int value, bool setAsDefault);

    // Row texts: the pose's name without folder and extension (whole when it has none), the
    // interval (empty for the last keyframe) and the frame.
    static std::string rowName(std::string_view path);
    std::string rowName(int k) const { return names_.at(static_cast<std::size_t>(k)); }
    std::string rowInterval(int k) const;
    std::string rowFrame(int k) const;
    // The interval edit's text for a keyframe: its interval, or empty for the last one.
    std::string intervalEditText(int k) const { return rowInterval(k); }

    // Guards of the commands that lengthen the motion.
    ListRefusal checkRoomForKeyframe() const;
    ListRefusal checkRoomForFrames(int interval) const;

    // The document's open sequence: clear, then for each keyframe setLastInterval (all but the
    // first) and appendPose. No frame limit is checked here; a negative interval counts as 0.
    ListRefusal appendPose(std::string storedPath, std::string_view givenPath);
    void setLastInterval(int interval);
    // Delete All: paths and rows go; intervals, copy buffer and selection stay.
    void clear();

    // Add Pose: the interval after the current last keyframe is set before its file is chosen.
    void setIntervalOfLast(int interval);
    ListRefusal addPose(std::string path);

    // Insert Pose before keyframe s, `interval` frames after keyframe s-1.
    ListRefusal checkInsertAt(int s) const;
    ListRefusal insertPose(int s, std::string path, int interval);

    // Delete Pose of the selected rows, from the last one up; the keyframe before the last one
    // deleted becomes the selected keyframe.
    DeleteOutcome deletePoses(std::vector<int> selectedRows);

    ListRefusal copyPoses(const std::vector<int>& selectedRows);
    int copyCount() const { return static_cast<int>(copyPaths_.size()); }
    const std::vector<std::string>& copyPaths() const { return copyPaths_; }
    int copyInterval(int k) const { return copyIntervals_.at(static_cast<std::size_t>(k)); }

    // Paste the copied keyframes, in copy order, before keyframe s; `rebuild` runs after each.
    ListRefusal checkPasteAt(int s) const;
    PasteOutcome paste(int s, const std::function<void()>& rebuild);

    // The interval edit: Enter with the edit's text, or the up-down's delta added to it.
    ListRefusal editInterval(std::string_view editText, int delta = 0);
    // The edit's number as the panel reads it: leading digits, 0 for none.
    static int intervalFromText(std::string_view text);

    // Change Speed: every interval but the last keyframe's scaled by factor / 1000, truncated
    // toward zero; refused for a negative factor and for one that would carry the motion
    // past the tables.
    ListRefusal checkSpeedFactor(int factor) const;
    ListRefusal changeSpeed(int factor);

    // Make Keyframe at a frame of the built motion: the interval that holds it, refused on
    // frame 0, on a keyframe's own frame and with the list full.
    KeyframeSpot spotForNewKeyframe(int frame) const;
    // The new pose's path: keyframe 0's path without its last six characters ("walk_00.pse"
    // gives "walk_") followed by the first of "00.pse" to "98.pse" that no keyframe uses.
    // Empty when all 99 are taken.
    std::string newKeyframePath() const;
    // Splits the spot's interval at the new keyframe; every other keyframe keeps its frame.
    void makeKeyframe(const KeyframeSpot& spot, std::string path);

    // Enabled row commands after a click with these rows selected.
    RowCommands rowCommandsFor(const std::vector<int>& selectedRows) const;

private:
    void insertAt(int s, std::string path);

    std::vector<std::string> paths_;
    std::vector<std::string> names_;
    std::array<int, MaxKeyframes> intervals_{};
    std::vector<std::string> copyPaths_;
    std::array<int, MaxKeyframes> copyIntervals_{};
    int lastFrameIndex_ = 0;
    std::string buildStop_;
    int selected_ = -1;
    int defaultInterval_ = InitialDefaultInterval;
};
