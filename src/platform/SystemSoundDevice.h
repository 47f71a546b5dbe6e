#pragma once
// The sound device of the running program: MIDI through FluidSynth, wave files through Qt
// Multimedia.

#include "platform/FluidSynthSound.h"
#include "platform/QtWaveSound.h"
#include "platform/SoundDevice.h"

class SystemSoundDevice : public SoundDevice {
public:
    explicit SystemSoundDevice(FluidSynthOutput midiOutput = {});

    SoundResult open(SoundKind kind, const std::string& path) override;
    SoundResult setTimeFormat(SoundKind kind, SoundTimeFormat format) override;
    SoundResult play(SoundKind kind, int fromMillisecond) override;
    SoundResult stop(SoundKind kind) override;
    SoundResult close(SoundKind kind) override;

private:
    FluidSynthSound midi_;
    QtWaveSound wave_;
};
