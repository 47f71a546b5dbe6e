#pragma once
// The offers to save edited work before an action goes on. Which offers an action makes
// depends on the action; each flag is cleared before its question, Yes runs the save, and the
// action goes on whatever the answers.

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
// "Motion seems edited. Save Kfm?" while MotionEdited is set.
void offerToSaveEdited(Prompter& prompter, OfferingAction action, const SaveCommands& saves);
