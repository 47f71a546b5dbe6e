#pragma once
// What the Contents Control panel asks of the view that owns it, and where the panel goes
// beside that view.

#include "content/PreviewHost.h"
#include "platform/ScreenRect.h"

#include <string>

class ContentsOwner : public PreviewHost {
public:
    virtual ~ContentsOwner() = default;
    // The panel hid itself through "Close" or its close box.
    virtual void contentsDialogClosed() = 0;
    // The playback's hold-back of MIDI sound, in milliseconds.
    virtual int midiDelay() const = 0;
    virtual void setMidiDelay(int milliseconds) = 0;
    // The document's current keyframe motion file name; empty without a document.
    virtual std::string kfmFileName() const = 0;
    virtual ScreenRect viewScreenRect() const = 0;
};

// The panel's top-left corner beside the view: the first placement of a run lies elsewhere
// than every later one.
inline ScreenPoint contentsPanelPosition(const ScreenRect& view, bool firstPlacement) {
    const int right = view.x + view.width, bottom = view.y + view.height;
    return firstPlacement ? ScreenPoint{right - 5, bottom + 436}
                          : ScreenPoint{right - 435, bottom + 46};
}
