#pragma once
// Where a file dropped on the main window goes, by its lower-cased extension.

#include <string>
#include <vector>

enum class DropAction { Nothing, OpenKfm, Sound, Led, Unknown };

// Exactly one file is taken; anything else does nothing. A ".mid" file is a sound unless
// MIDI drops are taken as LED data.
DropAction routeDroppedFiles(const std::vector<std::string>& paths, bool midiIsLed);
