#pragma once
// The preview's sound device: one sound at a time, opened as a MIDI sequence or as a wave file,
// started from a millisecond, stopped and closed. Each step answers with success or the
// device's own text of what went wrong, which the caller shows after its own message.

#include <string>
#include <utility>

enum class SoundKind { Midi, Wave };

enum class SoundTimeFormat { Milliseconds };

struct SoundResult {
    bool ok = true;
    std::string error; // the device's text of the failure; may be empty when it has none
    explicit operator bool() const { return ok; }
    static SoundResult success() { return {}; }
    static SoundResult failure(std::string text) { return {false, std::move(text)}; }
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // The path is taken as it is: never part of a command text that is parsed again.
    virtual SoundResult open(SoundKind kind, const std::string& path) = 0;
    virtual SoundResult setTimeFormat(SoundKind kind, SoundTimeFormat format) = 0;
    virtual SoundResult play(SoundKind kind, int fromMillisecond) = 0;
    virtual SoundResult stop(SoundKind kind) = 0;
    virtual SoundResult close(SoundKind kind) = 0;
};
