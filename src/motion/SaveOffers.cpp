/*
 * Maps each action to the save questions it asks, asks them in order against the PoseEdited and
 * MotionEdited flags, and clears those flags once an action has replaced the edited work.
 */
#include "motion/SaveOffers.h"

#include "motion/EditedFlags.h"
#include "platform/Prompter.h"

SaveOffers saveOffersOf(OfferingAction action) {
    switch (action) {
    case OfferingAction::CloseMainWindow:
    case OfferingAction::OpenKfmByMenu:
    case OfferingAction::SymmetricConvert:
    case OfferingAction::BatchLoadsMotions:
        return SaveOffers::PoseThenMotion;
    case OfferingAction::OpenPse:
    case OfferingAction::PanelAction:
        return SaveOffers::PoseOnly;
    // Dropped or previewed motions, like any value outside the cases above, make no offers.
    case OfferingAction::OpenKfmDroppedOrPreviewed:
        break;
    }
    return SaveOffers::None;
}

namespace {

// True unless the user said Yes and the save left the flag set.
bool offer(Prompter& prompter, const int& flag, const char* question,
           const std::function<void()>& save) {
    // No question is asked while the flag is clear; a No, or an empty save command after a Yes,
    // lets the action go on.
    if (!flag || !prompter.ask(question, MessageIcon::Warning) || !save)
        return true;
    save();
    // The flag is read by reference after save() runs, so a save that cleared it gives true.
    return !flag;
}

} // namespace

bool offerToSaveEdited(Prompter& prompter, OfferingAction action, const SaveCommands& saves) {
    const SaveOffers offers = saveOffersOf(action);
    if (offers == SaveOffers::None)
        return true;
    if (!offer(prompter, PoseEdited, "Pose seems edited. Save Pse?", saves.savePse))
        return false;
    return offers != SaveOffers::PoseThenMotion ||
           offer(prompter, MotionEdited, "Motion seems edited. Save Kfm?", saves.saveKfm);
}

void editedPoseReplaced() {
    PoseEdited = 0;
}

void editedWorkReplaced() {
    PoseEdited = 0;
    MotionEdited = 0;
}
