#pragma once
// What the content preview asks of the view: the clock's hold-back for a sound that starts
// late, the entry's keyframe motion, and playback.

#include <string>

class PreviewHost {
public:
    virtual ~PreviewHost() = default;
    virtual void SetMidiDelayMode(bool on) = 0;
    // Opens the keyframe motion as a dropped one opens, without the offers to save.
    virtual void OpenKfmFile(const std::string& path) = 0;
    // Play, as the lower tool bar's button gives it.
    virtual void OnPlay() = 0;
};
