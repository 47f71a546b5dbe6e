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
    case OfferingAction::OpenKfmDroppedOrPreviewed:
        break;
    }
    return SaveOffers::None;
}

namespace {

void offer(Prompter& prompter, int& flag, const char* question, const std::function<void()>& save) {
    if (!flag)
        return;
    flag = 0;
    if (prompter.ask(question, MessageIcon::Warning) && save)
        save();
}

} // namespace

void offerToSaveEdited(Prompter& prompter, OfferingAction action, const SaveCommands& saves) {
    const SaveOffers offers = saveOffersOf(action);
    if (offers == SaveOffers::None)
        return;
    offer(prompter, PoseEdited, "Pose seems edited. Save Pse?", saves.savePse);
    if (offers == SaveOffers::PoseThenMotion)
        offer(prompter, MotionEdited, "Motion seems edited. Save Kfm?", saves.saveKfm);
}
