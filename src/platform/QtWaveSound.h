#pragma once
// Wave files played through Qt Multimedia. Without a sound output the open fails with a text
// of ours before GStreamer is asked to play anything.

#include "platform/SoundDevice.h"

#include <memory>
#include <string>

class QAudioOutput;
class QMediaPlayer;

class QtWaveSound {
public:
    QtWaveSound();
    ~QtWaveSound();
    QtWaveSound(const QtWaveSound&) = delete;
    QtWaveSound& operator=(const QtWaveSound&) = delete;

    SoundResult open(const std::string& path);
    SoundResult play(int fromMillisecond);
    SoundResult stop();
    SoundResult close();
    bool isOpen() const { return player_ != nullptr; }

    static bool hasSoundOutput();

private:
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};
