#pragma once
// A sound device that records each command in the words of the multimedia command strings
// ("open \"x.mid\" type sequencer alias music", "play music from 160") and fails the steps
// it is told to fail.

#include "platform/SoundDevice.h"

#include <map>
#include <string>
#include <vector>

class RecordingSoundDevice : public SoundDevice {
public:
    enum class Step { Open, SetTimeFormat, Play, Stop, Close };

    SoundResult open(SoundKind kind, const std::string& path) override;
    SoundResult setTimeFormat(SoundKind kind, SoundTimeFormat format) override;
    SoundResult play(SoundKind kind, int fromMillisecond) override;
    SoundResult stop(SoundKind kind) override;
    SoundResult close(SoundKind kind) override;

    // The step fails with this text (recorded all the same); an empty text stands for a
    // device that gives no text of its own.
    void fail(Step step, std::string errorText) { failures_[step] = std::move(errorText); }

    std::vector<std::string> commands;
    // The paths opened, exactly as given.
    std::vector<std::string> paths;

private:
    SoundResult record(Step step, std::string command);
    std::map<Step, std::string> failures_;
};
