#pragma once
// MIDI files played through FluidSynth with a General MIDI sound font from the system's
// packages. Opening makes the synthesizer and its audio output, so a machine without sound
// output fails there, with FluidSynth's own text.

#include "platform/SoundDevice.h"

#include <memory>
#include <string>

struct FluidSynthOutput {
    std::string driver;   // empty: FluidSynth's default audio driver
    std::string fileName; // for the "file" driver: raw 16-bit stereo samples at 44,100 Hz
};

// FluidR3 where it is installed, else the small TimGM6mb, else the system's default; empty
// when there is none.
std::string generalMidiSoundFont();

class FluidSynthSound {
public:
    explicit FluidSynthSound(FluidSynthOutput output = {});
    ~FluidSynthSound();
    FluidSynthSound(const FluidSynthSound&) = delete;
    FluidSynthSound& operator=(const FluidSynthSound&) = delete;

    SoundResult open(const std::string& path);
    SoundResult play(int fromMillisecond);
    SoundResult stop();
    SoundResult close();
    bool isOpen() const { return synth_ != nullptr; }

private:
    struct Synth;
    FluidSynthOutput output_;
    std::unique_ptr<Synth> synth_;
};
