#pragma once
// The offers to save edited work before an action goes on. Which offers an action makes
// depends on the action. An edit stays marked until it is saved, or until the user said No to
// saving it and the action that asked went on to replace or close what was edited; a Yes whose
// save did not happen (it failed, was refused or was cancelled) stops the action.

#include <functional>

class Prompter;

// The actions that may make offers.
enum class OfferingAction {
    CloseMainWindow,
    OpenKfmByMenu,
    SymmetricConvert,
    // Make Mtns from Kfms and the install of a folder of motions: each file they convert or
    // install is loaded as the current motion.
    BatchLoadsMotions,
    OpenPse,
    // The Motion Control panel's actions: its list clicks, slider, stepping and play buttons.
    PanelAction,
    // A dropped or previewed keyframe motion.
    OpenKfmDroppedOrPreviewed,
};

enum class SaveOffers { None, PoseOnly, PoseThenMotion };

SaveOffers saveOffersOf(OfferingAction action);

struct SaveCommands {
    std::function<void()> savePse; // the document's Save Pse
    std::function<void()> saveKfm; // the document's Save Kfm
};

// "Pose seems edited. Save Pse?" while PoseEdited is set, then, where the action makes both,
// "Motion seems edited. Save Kfm?" while MotionEdited is set. A save clears its own flag when
// it is done, so a flag still set after its Yes means nothing was saved: false then, and the
// action stops there (a motion question is not asked after a pose that was not saved).
[[nodiscard]] bool offerToSaveEdited(Prompter& prompter, OfferingAction action,
                                     const SaveCommands& saves);

// An action that went on after its offers replaced or closed the edited pose: an edit the user
// chose not to save is gone, and so is its mark.
void editedPoseReplaced();
// The same for the pose and the motion: a keyframe motion loaded (its build shows its frame 0
// in place of the pose) or the window closed.
void editedWorkReplaced();
