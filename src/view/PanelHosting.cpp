/*
 * Keeps each panel's shown state in step with its "Dialog" setting and places panels beside the
 * view. A slot's first command creates the panel and marks a placement due; placeIfDue carries it
 * out once, either at once or later from windowPlaced while placements are held. Later commands
 * toggle the panel and write the setting.
 */
#include "view/PanelHosting.h"

#include "platform/SettingsStore.h"
#include "view/ViewSettings.h"

void PanelSlot::command(SettingsStore& settings,
                        const std::function<std::unique_ptr<HostedPanel>()>& create,
                        bool placeNow) {
    if (!panel_) {
        panel_ = create();
        if (!panel_)
            return;
        // Placed before it shows, so that it shows where it goes.
        shown_ = settings.getInt(DialogSection, settingKey_, 1) == 0 ? 0 : 1;
        placementDue_ = true;
        if (placeNow)
            placeIfDue();
        return;
    }
    if (shown_) {
        panel_->hidePanel();
        shown_ = 0;
    } else {
        panel_->showPanel();
        shown_ = 1;
        if (!panel_->placeKeepsClear())
            panel_->placeBesideView();
        panel_->bringToFront();
    }
    settings.setInt(DialogSection, settingKey_, shown_);
}

void PanelSlot::closed(SettingsStore& settings) {
    shown_ = 0;
    settings.setInt(DialogSection, settingKey_, shown_);
}

void PanelSlot::placeIfDue() {
    if (!panel_ || !placementDue_)
        return;
    // Cleared before placing, so a second call from windowPlaced or command does nothing.
    placementDue_ = false;
    panel_->placeBesideView();
    if (shown_)
        panel_->showPanel();
}

void PanelHosting::windowPlaced() {
    held_ = false;
    for (PanelSlot* slot : {&motion, &pose, &contents})
        slot->placeIfDue();
}

// Hidden panels are re-placed too, since only existence is checked.
bool PanelHosting::DockPanels() {
    if (!moveWithDialogs || held_)
        return false;
    for (PanelSlot* slot : {&motion, &pose, &contents})
        if (slot->exists())
            slot->panel()->placeBesideView();
    return true;
}
