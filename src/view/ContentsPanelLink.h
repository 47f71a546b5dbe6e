#pragma once
// What the view and the other panels ask of the Contents Control panel. The panel window
// implements it; until the view has one, every use goes through a null pointer check.

#include "view/PanelHosting.h"

#include <string>

class ContentsPanelLink : public HostedPanel {
public:
    // The robot's network address as typed in the panel.
    virtual std::string GetIPAddress() = 0;
    // The content-ID preview chooser, off during playback.
    virtual void EnablePreviewMwcid(bool enabled) = 0;
    virtual void LoadLedPreview() = 0;
    virtual void PlayPreviewSound(int frame) = 0;
    virtual void StopPreviewSound() = 0;
    virtual void SetDroppedSound(const std::string& path) = 0;
    virtual void SetDroppedLed(const std::string& path) = 0;
    virtual void CopyMwcTextToClipboard() = 0;
    // The view's switch that takes dropped ".mid" files as LED data (true) or as sound.
    virtual void ShowMidiDropTarget(bool led) = 0;
};
