#pragma once
// What the Contents Control panel asks of the view that owns it, and where the panel goes
// beside that view.

#include "content/PreviewHost.h"

#include <string>

// A window's rectangle on the screen; right and bottom lie just past its last pixel.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct ScreenPoint {
    int x = 0, y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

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
    return firstPlacement ? ScreenPoint{view.right - 5, view.bottom + 436}
                          : ScreenPoint{view.right - 435, view.bottom + 46};
}
