#pragma once
// A view as the Contents Control panel sees it: a fixed rectangle, a MIDI delay, a keyframe
// file name, a count of the close notifications, and what the preview asked of it.

#include "content/ContentsOwner.h"

#include <functional>
#include <string>
#include <vector>

class FakeContentsOwner : public ContentsOwner {
public:
    void contentsDialogClosed() override { ++closedCount; }
    int midiDelay() const override { return delay; }
    void setMidiDelay(int milliseconds) override { delay = milliseconds; }
    std::string kfmFileName() const override { return kfm; }
    ScreenRect viewScreenRect() const override { return rect; }
    void SetMidiDelayMode(bool on) override { midiDelayModes.push_back(on); }
    void OpenKfmFile(const std::string& path) override { openedKfms.push_back(path); }
    void OnPlay() override {
        ++playCount;
        if (played)
            played();
    }

    int closedCount = 0;
    int delay = 0;
    std::string kfm = "tarvik.kfm";
    ScreenRect rect{100, 50, 640, 480};
    // Every switch of the MIDI-delay mode, in order.
    std::vector<bool> midiDelayModes;
    std::vector<std::string> openedKfms;
    int playCount = 0;
    std::function<void()> played;
};
