/*
 * Before closing, asks whether to save an edited pose, then an edited motion, running the matching
 * save command on yes.
 */
#include "app/CloseOffers.h"

#include "motion/EditedFlags.h"
#include "platform/Prompter.h"

void offerSavesBeforeClose(Prompter& prompter, const std::function<void()>& savePse,
                           const std::function<void()>& saveKfm) {
    if (PoseEdited) {
        // Cleared before asking, so one edit is offered only once.
        PoseEdited = 0;
        if (prompter.ask("Pose seems edited. Save Pse?", MessageIcon::Warning) && savePse)
            savePse();
    }
    if (MotionEdited) {
        MotionEdited = 0;
        if (prompter.ask("Motion seems edited. Save Kfm?", MessageIcon::Warning) && saveKfm)
            saveKfm();
    }
}
