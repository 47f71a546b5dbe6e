/*
 * Reads the preview's LED slots in order into one table. The table and the channel state are
 * cleared once; then each file is read with readLedFile, its messages are reported, and its
 * pattern is repeated over its agent's channels. The first file that cannot be opened stops the
 * reading with a message. LoadLedPreview reads the slots only when asked to, and otherwise darkens
 * the table.
 */
#include "content/LedReading.h"

#include "platform/WholeFileReading.h"

#include <cstdio>

namespace {

void report(const LedFileReading& reading, Prompter& prompter, ContentLog& log) {
    if (reading.divisionWarning)
        prompter.message("Unsupported division format", MessageIcon::Warning);
    for (const std::uint8_t status : reading.unsupported) {
        char line[40];
        // A status of 0xB0 logs "Not supported msgtype 0xb0" followed by CR LF.
        std::snprintf(line, sizeof line, "Not supported msgtype 0x%x\r\n", status);
        log.append(line);
    }
    if (reading.unsupportedNotLogged > 0)
        log.append("Not supported msgtypes: " + std::to_string(reading.unsupportedNotLogged) +
                   " more not listed\r\n");
    const std::string message = ledEndMessage(reading.end);
    if (!message.empty())
        prompter.message(message, MessageIcon::Stop);
}

} // namespace

std::string ledEndMessage(LedFileEnd end) {
    switch (end) {
    case LedFileEnd::EndOfTrack:
    case LedFileEnd::TrackSpent:
        return {};
    case LedFileEnd::ReadError:
        return "rkContentsDialog::readfile: File read error";
    case LedFileEnd::NotMidi:
        return "It seems not a LED(MIDI) file";
    case LedFileEnd::NotFormat0:
        return "It seems not format 0 LED(MIDI) file";
    case LedFileEnd::TrackCount:
        return "Track num is Error, not 1 ";
    case LedFileEnd::ZeroDivision:
        return "Division 0 of the LED(MIDI) file can't be turned into frames";
    case LedFileEnd::SequenceNumber:
        return "Sequence Number is Error";
    case LedFileEnd::Tempo:
        return "Tempo Error";
    case LedFileEnd::Rhythm:
        return "Rhythm Error";
    case LedFileEnd::Scale:
        return "Scale Error";
    }
    return {};
}

bool ReadLedFiles(const std::vector<LedSlot>& slots, LedTable& table, Prompter& prompter,
                  ContentLog& log) {
    table.fill(0);
    // One state serves all slots, so a lamp left on at the end of one file is still on when the
    // next file starts.
    LedChannelState state;
    std::string bytes;
    for (const LedSlot& slot : slots) {
        if (const std::error_code why = readFileWholeWithReason(slot.path, bytes, FileKind::Led)) {
            prompter.message(
                unreadFileMessage(slot.path, FileKind::Led, why, "Can't open the LED file"),
                MessageIcon::Stop);
            // Frames of the slots already read stay in the table.
            return false;
        }
        const LedFileReading reading = readLedFile(bytes, slot.agent, state, table);
        report(reading, prompter, log);
        // This writes every frame of the agent's channels, so a later slot for the same agent
        // replaces an earlier one, unless it read no frames.
        repeatLedPattern(table, slot.agent, reading.frames, slot.repeat);
    }
    return true;
}

void LoadLedPreview(const std::vector<LedSlot>& slots, bool previewWithSoundAndLed, LedTable& table,
                    Prompter& prompter, ContentLog& log) {
    if (!slots.empty() && previewWithSoundAndLed)
        ReadLedFiles(slots, table, prompter, log);
    else
        table.fill(0);
}
