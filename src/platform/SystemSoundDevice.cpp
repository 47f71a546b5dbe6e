/*
 * Sends each sound step by kind to one of two players: Midi goes to the FluidSynth player built
 * from the given output, and any other kind goes to the wave player. Each player's result is
 * passed back unchanged.
 */
#include "platform/SystemSoundDevice.h"

SystemSoundDevice::SystemSoundDevice(FluidSynthOutput midiOutput) : midi_(std::move(midiOutput)) {}

SoundResult SystemSoundDevice::open(SoundKind kind, const std::string& path) {
    return kind == SoundKind::Midi ? midi_.open(path) : wave_.open(path);
}

SoundResult SystemSoundDevice::setTimeFormat(SoundKind kind, SoundTimeFormat) {
    // Both players take their start times in milliseconds already.
    const bool open = kind == SoundKind::Midi ? midi_.isOpen() : wave_.isOpen();
    // Nothing is changed here; the call fails only when that player has nothing open.
    return open ? SoundResult::success() : SoundResult::failure("The device is not open");
}

SoundResult SystemSoundDevice::play(SoundKind kind, int fromMillisecond) {
    return kind == SoundKind::Midi ? midi_.play(fromMillisecond) : wave_.play(fromMillisecond);
}

SoundResult SystemSoundDevice::stop(SoundKind kind) {
    return kind == SoundKind::Midi ? midi_.stop() : wave_.stop();
}

SoundResult SystemSoundDevice::close(SoundKind kind) {
    return kind == SoundKind::Midi ? midi_.close() : wave_.close();
}
