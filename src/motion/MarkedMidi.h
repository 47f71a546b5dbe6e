#pragma once
// The marked MIDI file: a format 0 file of one track with no notes, one marker per keyframe at
// the keyframe's time, named after its pose file, so a sound editor can line music up with it.

#include <string>
#include <vector>

class Prompter;
class SettingsStore;

struct MarkedKeyframe {
    std::string posePath;
    int interval = 0; // in-between frames after the keyframe
};

// The pose file's name without its last four characters (the ".pse"); empty for four or fewer.
std::string markerName(const std::string& posePath);

// Appends the usual MIDI variable-length quantity: 7 bits a byte, most significant first.
void appendVariableLength(std::string& bytes, unsigned value);

// The whole file. A frame is 7.5 ticks at 120 ticks a quarter note and 250,000 microseconds a
// quarter: odd gaps take the extra half frame's 15 ticks in turn, starting with the first.
std::string markedMidiBytes(const std::vector<MarkedKeyframe>& keyframes);

// Export Marked MIDI after its enable check: the save dialog starting in "MarkedFilePath",
// default name from the keyframe file name, and the file written whole; "Can't open the file"
// (stop icon) when it cannot be written. False when cancelled or not written.
bool exportMarkedMidi(Prompter& prompter, SettingsStore& settings, const std::string& kfmFileName,
                      const std::vector<MarkedKeyframe>& keyframes);

inline constexpr const char* MarkedMidiText = "Tarvik Marked File";
inline constexpr const char* CannotOpenTheFile = "Can't open the file";
