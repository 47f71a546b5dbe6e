/*
 * Builds the bytes of a one-track MIDI file in memory. Each event call appends a variable-length
 * delta time and the event's bytes to one track string, and file() puts a header chunk and an MTrk
 * chunk header in front of it. The header and chunk helpers write every field big-endian and
 * accept lengths that differ from the real ones.
 */
#pragma once
// Builds small format-0 MIDI files for the LED reader's tests, event by event.

#include <cstdint>
#include <initializer_list>
#include <string>

class LedMidi {
public:
    // A delta time and the event's bytes.
    LedMidi& at(std::uint32_t delta, std::initializer_list<int> bytes) {
        quantity(delta);
        for (const int b : bytes)
            track_ += static_cast<char>(b);
        return *this;
    }
    LedMidi& tempo(std::uint32_t delta, std::uint32_t microseconds) {
        // The tempo meta event carries microseconds as three bytes, high first: 500000 is
        // 0x07A120, giving 0x07, 0xA1, 0x20.
        return at(delta, {0xFF, 0x51, 3, int(microseconds >> 16) & 0xFF,
                          int(microseconds >> 8) & 0xFF, int(microseconds) & 0xFF});
    }
    LedMidi& noteOn(std::uint32_t delta, int note, int velocity) {
        return at(delta, {0x90, note, velocity});
    }
    LedMidi& noteOff(std::uint32_t delta, int note) { return at(delta, {0x80, note, 0}); }
    LedMidi& end(std::uint32_t delta) { return at(delta, {0xFF, 0x2F, 0}); }
    // Appends no delta time, so the bytes must bring their own.
    LedMidi& raw(const std::string& bytes) {
        track_ += bytes;
        return *this;
    }

    const std::string& track() const { return track_; }

    // The whole file; the track length counts the track's bytes unless told otherwise.
    std::string file(int division = 480) const {
        return header(division) + chunk("MTrk", static_cast<std::uint32_t>(track_.size())) + track_;
    }
    std::string file(int division, std::uint32_t trackLength) const {
        return header(division) + chunk("MTrk", trackLength) + track_;
    }

    static std::string header(int division, std::uint32_t length = 6, int format = 0,
                              int tracks = 1) {
        std::string h = chunk("MThd", length);
        // Format, track count and division take two bytes each, high first, which makes up the
        // default length of 6.
        h += {char(format >> 8), char(format), char(tracks >> 8), char(tracks)};
        h += {char(division >> 8), char(division)};
        return h;
    }
    static std::string chunk(const char* tag, std::uint32_t length) {
        return std::string(tag) + char(length >> 24) + char(length >> 16) + char(length >> 8) +
               char(length);
    }

private:
    // Writes seven bits per byte, most significant group first, with 0x80 set on all but the last:
    // 200 gives 0x81, 0x48.
    void quantity(std::uint32_t value) {
        std::string bytes(1, static_cast<char>(value & 0x7F));
        while (value >>= 7)
            bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
        track_ += bytes;
    }
    std::string track_;
};
