/*
 * Plays a MIDI file through FluidSynth. open reads the whole file, checks its header and finds a
 * sound font, then builds the settings, synthesizer, player and audio driver in that order, and
 * keeps them only once every step has succeeded. play seeks the player to the tick for a start
 * time, worked out from the kept bytes, and starts it. stop halts the player and silences the
 * synthesizer, and close frees the whole set. A program-wide log hook catches the errors
 * FluidSynth logs, and a failed step reports that text in place of its own fallback message.
 */
#include "platform/FluidSynthSound.h"

#include "platform/MidiTime.h"
#include "platform/WholeFileReading.h"

#include <fluidsynth.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <mutex>

namespace {

// generalMidiSoundFont tries these in this order; the first that exists as a regular file wins.
constexpr const char* SoundFonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

// FluidSynth reports through one program-wide log function, from any of its threads; the
// last error is kept so that a failed step can say what went wrong.
std::mutex logMutex;
// open and play clear this before they start, so a message left from an earlier step is not
// reported as the cause of a later failure.
std::string lastLoggedError;

void keepError(int, const char* message, void*) {
    const std::lock_guard lock(logMutex);
    lastLoggedError = message ? message : "";
}

// The static initializer runs the setup once, however many sounds are opened. Panics and errors go
// to keepError; warnings, info and debug output are given no function.
void listenToLog() {
    static const bool listening = [] {
        fluid_set_log_function(FLUID_PANIC, keepError, nullptr);
        fluid_set_log_function(FLUID_ERR, keepError, nullptr);
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        return true;
    }();
    (void)listening;
}

void forgetLoggedError() {
    const std::lock_guard lock(logMutex);
    lastLoggedError.clear();
}

// FluidSynth's last error, else the fallback.
SoundResult failure(const std::string& fallback) {
    const std::lock_guard lock(logMutex);
    return SoundResult::failure(lastLoggedError.empty() ? fallback : lastLoggedError);
}

// unique_ptr deleters, so each FluidSynth object is freed by its own delete call whenever a Synth
// is destroyed.
struct SettingsFree {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthFree {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
struct PlayerFree {
    void operator()(fluid_player_t* player) const { delete_fluid_player(player); }
};
struct DriverFree {
    void operator()(fluid_audio_driver_t* driver) const { delete_fluid_audio_driver(driver); }
};

} // namespace

// Declared so that the audio output goes first and the settings last.
struct FluidSynthSound::Synth {
    std::unique_ptr<fluid_settings_t, SettingsFree> settings;
    std::unique_ptr<fluid_synth_t, SynthFree> synth;
    std::unique_ptr<fluid_player_t, PlayerFree> player;
    std::unique_ptr<fluid_audio_driver_t, DriverFree> driver;
    std::string bytes; // the file, for turning start times into ticks
};

std::string generalMidiSoundFont() {
    for (const char* path : SoundFonts) {
        // A path that can't be examined counts as absent rather than throwing.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored))
            return path;
    }
    return {};
}

FluidSynthSound::FluidSynthSound(FluidSynthOutput output) : output_(std::move(output)) {}
FluidSynthSound::~FluidSynthSound() = default;

SoundResult FluidSynthSound::open(const std::string& path) {
    if (synth_)
        return SoundResult::failure("The MIDI device is already open");
    listenToLog();
    forgetLoggedError();
    // Everything is built into a local Synth and moved into synth_ only at the end, so any early
    // return frees the partial set and leaves the device closed.
    auto synth = std::make_unique<Synth>();
    if (const std::error_code why = readFileWholeWithReason(path, synth->bytes, FileKind::Midi))
        return SoundResult::failure(
            unreadFileMessage(path, FileKind::Midi, why, "Can't open the MIDI file " + path));
    // A file shorter than four bytes compares unequal here too, so an empty file fails this check.
    if (synth->bytes.compare(0, 4, "MThd") != 0)
        return SoundResult::failure("The file is not a MIDI file");
    const std::string soundFont = generalMidiSoundFont();
    if (soundFont.empty())
        return SoundResult::failure("No General MIDI sound font is installed");

    synth->settings.reset(new_fluid_settings());
    if (!synth->settings)
        return failure("Can't set up the MIDI synthesizer");
    fluid_settings_t* settings = synth->settings.get();
    // Empty fields in output_ leave FluidSynth's defaults in place.
    if (!output_.driver.empty())
        fluid_settings_setstr(settings, "audio.driver", output_.driver.c_str());
    if (!output_.fileName.empty()) {
        fluid_settings_setstr(settings, "audio.file.name", output_.fileName.c_str());
        fluid_settings_setstr(settings, "audio.file.type", "raw");
    }
    synth->synth.reset(new_fluid_synth(settings));
    if (!synth->synth)
        return failure("Can't set up the MIDI synthesizer");
    // The final 1 asks FluidSynth to reset presets, so that the channels take their programs from
    // this font.
    if (fluid_synth_sfload(synth->synth.get(), soundFont.c_str(), 1) == FLUID_FAILED)
        return failure("Can't load the sound font " + soundFont);
    synth->player.reset(new_fluid_player(synth->synth.get()));
    // The player reads the file again by its path; the bytes kept in Synth serve only to turn
    // times into ticks.
    if (!synth->player || fluid_player_add(synth->player.get(), path.c_str()) != FLUID_OK)
        return failure("Can't read the MIDI file");
    // The driver comes last because it starts pulling audio from the synthesizer as soon as it
    // exists.
    synth->driver.reset(new_fluid_audio_driver(settings, synth->synth.get()));
    if (!synth->driver)
        return failure("No sound output device is available");
    synth_ = std::move(synth);
    return SoundResult::success();
}

SoundResult FluidSynthSound::play(int fromMillisecond) {
    if (!synth_)
        return SoundResult::failure("The MIDI device is not open");
    forgetLoggedError();
    // With no tick for the time, playback seeks to tick 0. Ticks above INT_MAX are clamped,
    // because seek takes an int.
    const auto tick = midiTickAtMillisecond(synth_->bytes, fromMillisecond);
    fluid_player_t* player = synth_->player.get();
    if (fluid_player_seek(player, static_cast<int>(std::min<std::int64_t>(tick.value_or(0),
                                                                          INT_MAX))) != FLUID_OK)
        return failure("The start time lies outside the MIDI file");
    if (fluid_player_play(player) != FLUID_OK)
        return failure("Can't play the MIDI file");
    return SoundResult::success();
}

SoundResult FluidSynthSound::stop() {
    if (!synth_)
        return SoundResult::failure("The MIDI device is not open");
    fluid_player_stop(synth_->player.get());
    // Channel -1 means all channels; stopping the player alone would leave held notes sounding.
    fluid_synth_all_sounds_off(synth_->synth.get(), -1);
    return SoundResult::success();
}

SoundResult FluidSynthSound::close() {
    if (!synth_)
        return SoundResult::failure("The MIDI device is not open");
    // Afterwards isOpen is false and open may be called again.
    synth_.reset();
    return SoundResult::success();
}
