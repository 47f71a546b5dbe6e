#pragma once
// The view's hosting of its three control panels: creating each once, the Window menu's
// show and hide with the "Dialog" settings, the panels' own close notifications, and the
// placement beside the view while "Move Windows Together" is on.

#include <functional>
#include <memory>
#include <string>

class SettingsStore;

// What hosting needs of a panel window.
class HostedPanel {
public:
    virtual ~HostedPanel() = default;
    // Shown at once, or where a placing round lasts, once it is placed.
    virtual void showPanel() = 0;
    virtual void hidePanel() = 0;
    // Raised over the other windows and made the active one.
    virtual void bringToFront() = 0;
    virtual void placeBesideView() = 0;
    // Shown where it is, it hides nothing of the main window nor another panel's title bar.
    virtual bool placeKeepsClear() const = 0;
};

class PanelSlot {
public:
    explicit PanelSlot(std::string settingKey) : settingKey_(std::move(settingKey)) {}

    // The Window-menu command. The first call makes the panel through `create` (null when it
    // can't be made), places it and then shows it unless its setting says it is hidden, without
    // writing the setting; where `placeNow` is false both wait for `placeIfDue`. Later calls
    // toggle it and write the new state; a panel shown again is brought to the front, placed
    // as at start where it would hide the main window or another panel's title bar.
    void command(SettingsStore& settings,
                 const std::function<std::unique_ptr<HostedPanel>()>& create, bool placeNow = true);
    // The placement and showing the first command left for later.
    void placeIfDue();
    // The panel hid itself through its own close button or close box: remembered as the
    // Window menu's toggle is.
    void closed(SettingsStore& settings);

    bool exists() const { return panel_ != nullptr; }
    bool shown() const { return shown_ != 0; }
    HostedPanel* panel() const { return panel_.get(); }
    const std::string& settingKey() const { return settingKey_; }

private:
    std::string settingKey_;
    std::unique_ptr<HostedPanel> panel_;
    int shown_ = 0;
    bool placementDue_ = false;
};

class PanelHosting {
public:
    PanelSlot motion{"ViewMotionDialog"};
    PanelSlot pose{"ViewPoseDialog"};
    PanelSlot contents{"ViewContentsDialog"};

    int moveWithDialogs = 0;

    // A window manager places the view's window only after it is shown: until then the
    // panels made are placed and shown later, by `windowPlaced`, and docking waits.
    void holdPlacements() { held_ = true; }
    bool placementsHeld() const { return held_; }
    // The view's window has its place: each panel made meanwhile gets its first placement and
    // shows.
    void windowPlaced();
    // Re-places every existing panel, hidden ones included, while the flag is on; true when
    // it did.
    bool DockPanels();
    void toggleMoveWithDialogs() { moveWithDialogs = moveWithDialogs ? 0 : 1; }

private:
    bool held_ = false;
};
