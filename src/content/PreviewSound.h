#pragma once
// The preview's sound: one sound at a time on the sound device, started from a frame of the
// motion and stopped when playback ends. Every failed step shows its own message and then the
// device's text of the failure.

#include "platform/SoundDevice.h"

#include <string>

class Prompter;

// By the last four characters of the path, compared without case.
enum class PreviewSoundKind { Midi, Wave, Unknown };
PreviewSoundKind previewSoundKindOf(const std::string& path);

class PreviewSound {
public:
    // `device` may be null: the preview is then silent.
    PreviewSound(SoundDevice* device, Prompter& prompter) : device_(device), prompter_(prompter) {}

    // Opens the sound and plays it from frame x 16 milliseconds.
    void play(const std::string& path, int frame);
    // Stops and closes what the last play opened; nothing when no device is open.
    void stop();

    bool deviceOpen() const { return deviceOpen_ != 0; }
    PreviewSoundKind kind() const { return kind_; }

private:
    // False after the step's message and the device's text.
    bool step(const SoundResult& result, const char* message);

    SoundDevice* device_;
    Prompter& prompter_;
    int deviceOpen_ = 0;
    PreviewSoundKind kind_ = PreviewSoundKind::Unknown;
};
