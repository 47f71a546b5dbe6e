/*
 * Each device call builds a command text that names the kind's alias. record appends it to
 * `commands` and returns the outcome set in failures_ for that step. MIDI maps to alias "music"
 * with type "sequencer"; every other kind maps to "wav" and "waveaudio".
 */
#include "support/RecordingSoundDevice.h"

namespace {

const char* aliasOf(SoundKind kind) {
    return kind == SoundKind::Midi ? "music" : "wav";
}
const char* deviceTypeOf(SoundKind kind) {
    return kind == SoundKind::Midi ? "sequencer" : "waveaudio";
}

} // namespace

// The command is recorded even when the step fails. A step found in failures_ fails on every call
// with the stored value. For example, play(Midi, 250) records "play music from 250".
SoundResult RecordingSoundDevice::record(Step step, std::string command) {
    commands.push_back(std::move(command));
    const auto failure = failures_.find(step);
    if (failure == failures_.end())
        return SoundResult::success();
    return SoundResult::failure(failure->second);
}

SoundResult RecordingSoundDevice::open(SoundKind kind, const std::string& path) {
    // The path is logged before the outcome is looked up, so a failing open still shows which file
    // it was given.
    paths.push_back(path);
    return record(Step::Open,
                  "open \"" + path + "\" type " + deviceTypeOf(kind) + " alias " + aliasOf(kind));
}

SoundResult RecordingSoundDevice::setTimeFormat(SoundKind kind, SoundTimeFormat) {
    // The requested format is ignored; the text always asks for milliseconds.
    return record(Step::SetTimeFormat,
                  std::string("set ") + aliasOf(kind) + " time format milliseconds");
}

SoundResult RecordingSoundDevice::play(SoundKind kind, int fromMillisecond) {
    return record(Step::Play, std::string("play ") + aliasOf(kind) + " from " +
                                  std::to_string(fromMillisecond));
}

SoundResult RecordingSoundDevice::stop(SoundKind kind) {
    return record(Step::Stop, std::string("stop ") + aliasOf(kind));
}

SoundResult RecordingSoundDevice::close(SoundKind kind) {
    return record(Step::Close, std::string("close ") + aliasOf(kind));
}
