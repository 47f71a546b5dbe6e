#pragma once
// Reading the LED slots of the preview into LedTimeline before a motion plays: the table and
// the channel state are cleared once, then each slot's file is read and its pattern repeated.
// Messages go to the prompter; unsupported MIDI events are listed in the panel's log.

#include "content/ContentLog.h"
#include "content/LedFile.h"
#include "platform/Prompter.h"

#include <string>
#include <vector>

inline constexpr int MaxLedSlots = 8;

struct LedSlot {
    std::string path;
    int repeat = 0; // 0: to the end of the table; n: n times, then dark
    int agent = 0;  // the light agent whose channels the file drives
};

// The message for a file that ended early; empty for the two normal ends.
std::string ledEndMessage(LedFileEnd end);

// False when a slot's file could not be opened: the reading ends there, and that slot gets no
// repetition.
bool ReadLedFiles(const std::vector<LedSlot>& slots, LedTable& table, Prompter& prompter,
                  ContentLog& log);

// Play's first step: the slots are read when there are any and the preview takes sound and
// LED; otherwise the table goes dark.
void LoadLedPreview(const std::vector<LedSlot>& slots, bool previewWithSoundAndLed, LedTable& table,
                    Prompter& prompter, ContentLog& log);
