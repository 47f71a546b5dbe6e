#pragma once
// A view as the Contents Control panel sees it: a fixed rectangle, a MIDI delay, a keyframe
// file name, and a count of the close notifications.

#include "content/ContentsOwner.h"

#include <string>

class FakeContentsOwner : public ContentsOwner {
public:
    void contentsDialogClosed() override { ++closedCount; }
    int midiDelay() const override { return delay; }
    void setMidiDelay(int milliseconds) override { delay = milliseconds; }
    std::string kfmFileName() const override { return kfm; }
    ScreenRect viewScreenRect() const override { return rect; }

    int closedCount = 0;
    int delay = 0;
    std::string kfm = "tarvik.kfm";
    ScreenRect rect{100, 50, 740, 530};
};
