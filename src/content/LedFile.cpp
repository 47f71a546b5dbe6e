/*
 * Turns one format-0 MIDI file into lamp frames. LedReader checks the header, then walks the track
 * event by event. Before each event it fills the frames that event's delta spans with the lamp
 * state reached so far. Note events on the first MIDI channel change that state through
 * ledChannelOfNote, and only the agent's own channels from ledChannelsOf are written.
 * repeatLedPattern then spreads the first frames over the rest of the table; the state and the
 * table belong to the caller and outlive the reader.
 */
#include "content/LedFile.h"

#include "platform/MidiBytes.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

// No lamp lies beyond the table; a longer pattern is kept as long, but never past this, so a
// file of many huge deltas cannot overflow the position.
constexpr std::int64_t PositionLimit = std::int64_t(1) << 52;
// LED files carry a tempo at time 0; until one arrives, MIDI's own default holds.
constexpr std::uint32_t DefaultTempo = 500000;
// With 16 ms frames this is 16000; tempo times delta divided by it gives frames scaled by the
// division.
constexpr int MicrosecondsPerFrame = FrameMilliseconds * 1000;
constexpr std::uint32_t HeaderTag = 0x4D546864; // "MThd"
constexpr std::uint32_t TrackTag = 0x4D54726B;  // "MTrk"

class LedReader {
public:
    // Each file gets a new reader, since header values, tempo, running status and position live in
    // members; only the state and the table are shared.
    LedReader(std::string_view bytes, int agentCode, LedChannelState& state, LedTable& table)
        : in_(bytes, MidiBytes::LongQuantity::TakenAsFourBytes),
          channels_(ledChannelsOf(agentCode)), state_(state), table_(table) {}

    LedFileReading read() {
        reading_.end = readAll();
        reading_.frames = position_;
        return reading_;
    }

private:
    LedFileEnd readAll() {
        const auto header = readHeader();
        if (header)
            return *header;
        for (;;) {
            // Checked only between events: an event that runs past the declared length is still
            // read whole, and the end of the bytes then gives ReadError.
            if (trackLength_ - std::int64_t(in_.offset() - trackStart_) <= 0)
                return LedFileEnd::TrackSpent;
            const auto delta = in_.quantity();
            if (!delta)
                return LedFileEnd::ReadError;
            // The delta is filled with the state before this event, so a tempo or note that
            // follows affects only later deltas.
            if (*delta > 0)
                advance(*delta);
            const auto status = in_.byte();
            if (!status)
                return LedFileEnd::ReadError;
            const std::optional<LedFileEnd> end =
                *status == 0xFF ? metaEvent() : channelEvent(*status);
            if (end)
                return *end;
        }
    }

    // n bytes as a number that must have one value; a short read comes first.
    std::optional<LedFileEnd> expect(std::size_t n, std::uint32_t wanted, LedFileEnd wrong) {
        const auto got = in_.bigEndian(n);
        if (!got)
            return LedFileEnd::ReadError;
        return *got == wanted ? std::nullopt : std::optional<LedFileEnd>(wrong);
    }

    std::optional<LedFileEnd> readHeader() {
        if (const auto end = expect(4, HeaderTag, LedFileEnd::NotMidi))
            return end;
        if (const auto end = expect(4, 6, LedFileEnd::NotFormat0))
            return end;
        // Format 0 and one track, as one number.
        if (const auto end = expect(4, 1, LedFileEnd::TrackCount))
            return end;
        const auto division = in_.bigEndian(2);
        if (!division)
            return LedFileEnd::ReadError;
        // Frames per second and ticks per frame are not read as such: the value counts as
        // ticks per quarter note, after a warning.
        reading_.divisionWarning = (*division & 0x8000) != 0;
        // Division is never 0 when advance divides by it; 0x8000 is nonzero and is read as 32768
        // ticks, after the warning flag is set.
        if (*division == 0)
            return LedFileEnd::ZeroDivision;
        division_ = *division;
        if (const auto end = expect(4, TrackTag, LedFileEnd::NotMidi))
            return end;
        const auto length32 = in_.bigEndian(4);
        if (!length32)
            return LedFileEnd::ReadError;
        trackLength_ = static_cast<std::int32_t>(*length32);
        trackStart_ = in_.offset();
        return std::nullopt;
    }

    // A meta event's data: its length, checked where the event has a fixed one.
    std::optional<LedFileEnd> metaData(std::uint32_t wanted, LedFileEnd wrong,
                                       std::span<const std::uint8_t>* data = nullptr) {
        const auto length = in_.quantity();
        if (!length)
            return LedFileEnd::ReadError;
        // A differing length ends the file with the event's own error before any data is read; a
        // match consumes exactly that many bytes.
        if (*length != wanted)
            return wrong;
        const auto read = in_.read(wanted);
        if (!read)
            return LedFileEnd::ReadError;
        if (data)
            *data = *read;
        return std::nullopt;
    }

    std::optional<LedFileEnd> metaEvent() {
        const auto type = in_.byte();
        if (!type)
            return LedFileEnd::ReadError;
        std::span<const std::uint8_t> data;
        switch (*type) {
        case 0x2F:
            return LedFileEnd::EndOfTrack;
        case 0x00:
            return metaData(2, LedFileEnd::SequenceNumber);
        case 0x51:
            if (const auto end = metaData(3, LedFileEnd::Tempo, &data))
                return end;
            // Three big-endian bytes of microseconds per quarter note: 07 A1 20 gives 500000.
            tempo_ = (std::uint32_t(data[0]) << 16) | (std::uint32_t(data[1]) << 8) | data[2];
            return std::nullopt;
        case 0x58:
            return metaData(4, LedFileEnd::Rhythm);
        case 0x59:
            return metaData(2, LedFileEnd::Scale);
        default: { // texts and every other meta event are passed by
            if (!in_.lengthAndData())
                return LedFileEnd::ReadError;
            return std::nullopt;
        }
        }
    }

    std::optional<LedFileEnd> channelEvent(std::uint8_t status) {
        // Taken from the previous status before this event changes it, so a data byte counts as
        // running note status only when a note event came before.
        const bool noteStatus = running_ >= 0x80 && running_ <= 0x9F;
        if (status >= 0x80 && status <= 0x9F) {
            // The whole byte is kept, channel included, so notes on other channels are read but
            // applyNote ignores them.
            running_ = status;
            const auto n = in_.byte();
            const auto v = n ? in_.byte() : std::nullopt;
            if (!v)
                return LedFileEnd::ReadError;
            note_ = *n;
            velocity_ = *v;
        } else if (status < 0x80) {
            // Running status is honoured for notes only; other data bytes come in pairs.
            const auto v = in_.byte();
            if (!v)
                return LedFileEnd::ReadError;
            if (noteStatus) {
                note_ = status;
                velocity_ = *v;
            }
        } else {
            if (reading_.unsupported.size() < MaxUnsupportedLogged)
                reading_.unsupported.push_back(status);
            else
                ++reading_.unsupportedNotLogged;
            // running_ stays as it was, so data pairs after this event still count as the last
            // note status.
            if (!skipData(status))
                return LedFileEnd::ReadError;
        }
        // After an event that set no note, this repeats the last note and writes the same state
        // again.
        applyNote();
        return std::nullopt;
    }

    bool skipData(std::uint8_t status) {
        // System exclusive data has no length here: bytes are skipped through the closing 0xF7,
        // and running out gives ReadError.
        if (status == 0xF0) {
            for (;;) {
                const auto b = in_.byte();
                if (!b)
                    return false;
                if (*b == 0xF7)
                    return true;
            }
        }
        std::size_t size = 0;
        if (status < 0xF0)
            size = static_cast<std::size_t>(midiChannelDataBytes(status));
        else if (status == 0xF2)
            size = 2;
        else if (status == 0xF1 || status == 0xF3)
            size = 1;
        return in_.skip(size);
    }

    // Only the first MIDI channel drives lamps.
    void applyNote() {
        // The state is set for whatever lamp the note names, even outside this agent's channels,
        // and carries on to later files.
        const int channel = ledChannelOfNote(note_);
        if (channel < 0)
            return;
        // A note-on of velocity 0 counts as note-off; a lamp that goes off keeps its level.
        if (running_ == 0x90 && velocity_ > 0) {
            state_.on[channel] = true;
            state_.level[channel] = velocity_;
        } else if (running_ == 0x90 || running_ == 0x80) {
            state_.on[channel] = false;
        }
    }

    // The state reached so far holds from the position up to the new one. Time counts in
    // tenths of a frame, the remainder carried to the next delta; 64 bits keep tempo x delta
    // from wrapping.
    void advance(std::uint32_t delta) {
        // Example with 16000-microsecond frames: tempo 500000, division 480 and delta 480 give a =
        // 15000 and b = 312, so 31 frames and a carry of 2; the next such delta gives b = 314, 31
        // frames and a carry of 4.
        const std::uint64_t a = std::uint64_t(tempo_) * delta / MicrosecondsPerFrame;
        const std::uint64_t b = a * 10 / division_ + carry_;
        carry_ = b % 10;
        const std::int64_t next =
            std::min<std::int64_t>(position_ + std::int64_t(b / 10), PositionLimit);
        const std::int64_t end = std::min<std::int64_t>(next, MaxFrames);
        for (std::int64_t f = position_; f < end; ++f) {
            std::uint8_t* frame = table_.data() + f * LedChannels;
            for (int c = channels_.first; c < channels_.first + channels_.count; ++c)
                frame[c] = state_.on[c] ? state_.level[c] : 0;
        }
        position_ = next;
    }

    MidiBytes in_;
    LedChannelRange channels_;
    LedChannelState& state_;
    LedTable& table_;
    LedFileReading reading_;
    std::uint32_t division_ = 1;
    std::int64_t trackLength_ = 0;
    std::size_t trackStart_ = 0;
    std::uint32_t tempo_ = DefaultTempo;
    // 0 means no note status yet: early data bytes are skipped in pairs and applyNote does
    // nothing.
    std::uint8_t running_ = 0;
    std::uint8_t note_ = 0;
    std::uint8_t velocity_ = 0;
    std::int64_t position_ = 0;
    std::uint64_t carry_ = 0;
};

} // namespace

// The five ranges lie side by side over channels 0 to 39; any other code gives count 0, so its
// file changes the state but writes no frames.
LedChannelRange ledChannelsOf(int agentCode) {
    switch (agentCode) {
    case FaceLight:
        return {0, 28};
    case ModeLight:
        return {28, 3};
    case LiveLight:
        return {31, 1};
    case EarLight:
        return {32, 2};
    case BackLight:
        return {34, 6};
    default:
        return {};
    }
}

int ledChannelOfNote(int note) {
    // 24-37 map to 0-13, 48-61 to 14-27, 72-74 to 28-30, 75 to 31, 82-89 to 32-39; note 50 gives
    // 16.
    if (note >= 24 && note <= 37)
        return note - 24;
    if (note >= 48 && note <= 61)
        return note - 34;
    if (note >= 72 && note <= 74)
        return note - 44;
    if (note == 75)
        return 31;
    if (note >= 82 && note <= 89)
        return note - 50;
    return -1;
}

LedFileReading readLedFile(std::string_view bytes, int agentCode, LedChannelState& state,
                           LedTable& table) {
    return LedReader(bytes, agentCode, state, table).read();
}

void repeatLedPattern(LedTable& table, int agentCode, std::int64_t frames, int repeat) {
    const LedChannelRange channels = ledChannelsOf(agentCode);
    if (frames <= 0 || channels.count == 0)
        return;
    for (std::int64_t f = 0; f < MaxFrames; ++f) {
        // With frames 100 and repeat 2, frames 0-199 keep the pattern and 200 onward go dark; a
        // negative repeat darkens every frame, the pattern too.
        const bool inPattern = repeat == 0 || f / frames < repeat;
        std::uint8_t* frame = table.data() + f * LedChannels;
        const std::uint8_t* source = table.data() + (f % frames) * LedChannels;
        for (int c = channels.first; c < channels.first + channels.count; ++c)
            frame[c] = inPattern ? source[c] : 0;
    }
}
