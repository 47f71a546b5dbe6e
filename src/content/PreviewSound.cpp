/*
 * Plays one preview sound on an optional sound device: the path's last four characters choose MIDI
 * or wave, play opens the file and starts it at the frame's time, and stop stops and closes it.
 * Every device call passes through step, which on failure shows two warnings. The deviceOpen_ flag
 * that play sets is what lets stop act.
 */
#include "content/PreviewSound.h"

#include "model/Timelines.h"
#include "platform/Paths.h"
#include "platform/Prompter.h"

namespace {

// The longest device text shown after a failed step.
constexpr std::size_t MaxErrorText = 128;

SoundKind deviceKindOf(PreviewSoundKind kind) {
    return kind == PreviewSoundKind::Midi ? SoundKind::Midi : SoundKind::Wave;
}

} // namespace

PreviewSoundKind previewSoundKindOf(const std::string& path) {
    // A path shorter than four characters is compared whole, so ".MID" matches but "mid" does not.
    const std::string tail = toLowerAscii(path.size() < 4 ? path : path.substr(path.size() - 4));
    if (tail == ".mid")
        return PreviewSoundKind::Midi;
    if (tail == ".wav")
        return PreviewSoundKind::Wave;
    return PreviewSoundKind::Unknown;
}

bool PreviewSound::step(const SoundResult& result, const char* message) {
    if (result)
        return true;
    prompter_.message(message, MessageIcon::Warning);
    // Even an empty device text gives a second message, so every failed step shows exactly two
    // warnings; longer texts are cut to MaxErrorText characters.
    if (result.error.empty())
        prompter_.message("Can't get MCI error Message", MessageIcon::Warning);
    else
        prompter_.message(result.error.substr(0, MaxErrorText), MessageIcon::Warning);
    return false;
}

void PreviewSound::play(const std::string& path, int frame) {
    kind_ = previewSoundKindOf(path);
    // Start time in milliseconds is frame times FrameMilliseconds; it is only used once a device
    // call is made.
    const int from = frame * FrameMilliseconds;
    if (kind_ == PreviewSoundKind::Unknown) {
        prompter_.message("Unknown sound format", MessageIcon::Warning);
        return;
    }
    if (!device_)
        return;
    const SoundKind kind = deviceKindOf(kind_);
    if (kind_ == PreviewSoundKind::Midi) {
        if (!step(device_->open(kind, path), "MCI error at Opening MIDI file"))
            return;
        // A failed time format is reported and playing goes on.
        step(device_->setTimeFormat(kind, SoundTimeFormat::Milliseconds),
             "MCI error at Set time format");
        step(device_->play(kind, from), "MCI error at Playing MIDI file");
    } else {
        if (!step(device_->open(kind, path), "MCI error at Opening WAV file"))
            return;
        step(device_->play(kind, from), "MCI error at Playing WAV file");
    }
    // Open whether playing succeeded or not: the stop closes it.
    deviceOpen_ = 1;
}

void PreviewSound::stop() {
    if (!deviceOpen_)
        return;
    // Cleared before any device call, so a failed stop or close is not tried again by a later
    // stop.
    deviceOpen_ = 0;
    if (!device_ || kind_ == PreviewSoundKind::Unknown)
        return;
    const SoundKind kind = deviceKindOf(kind_);
    if (kind_ == PreviewSoundKind::Midi) {
        // The close goes out even after a failed stop.
        step(device_->stop(kind), "MCI error at Stoping MIDI file");
        step(device_->close(kind), "MCI error at Closing MIDI file");
    } else {
        step(device_->stop(kind), "MCI error at Stoping WAV file");
        step(device_->close(kind), "MCI error at Closing WAV file");
    }
}
