#pragma once
// The bytes of a standard MIDI file, read from memory: fixed fields are big-endian, deltas and
// lengths are variable-length quantities. Every read says when the bytes end first.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class MidiBytes {
public:
    // What a quantity whose fourth byte still has its top bit set comes to.
    enum class LongQuantity {
        Refused,          // nothing: the file is broken there
        TakenAsFourBytes, // the value of the four bytes read; reading goes on after them
    };

    explicit MidiBytes(std::string_view bytes, LongQuantity longQuantity = LongQuantity::Refused)
        : bytes_(bytes), longQuantity_(longQuantity) {}
    // The reader only looks at the bytes: a temporary string would be gone before the first read.
    MidiBytes(std::string&&, LongQuantity = LongQuantity::Refused) = delete;

    bool atEnd() const { return at_ >= bytes_.size(); }
    std::size_t left() const { return bytes_.size() - at_; }
    std::size_t offset() const { return at_; }

    std::optional<std::uint8_t> byte();
    // `size` bytes, most significant first.
    std::optional<std::uint32_t> bigEndian(std::size_t size);
    // At most four bytes of seven bits, most significant first.
    std::optional<std::uint32_t> quantity();
    // Exactly `count` bytes; nothing, and nothing passed, when fewer are left.
    std::optional<std::span<const std::uint8_t>> read(std::size_t count);
    bool skip(std::size_t count) { return read(count).has_value(); }
    // Up to `count` bytes: what is left when that is fewer.
    std::string_view take(std::size_t count);
    // A quantity giving a length, then that many bytes: meta event data and SysEx messages.
    std::optional<std::span<const std::uint8_t>> lengthAndData();

private:
    std::string_view bytes_;
    LongQuantity longQuantity_;
    std::size_t at_ = 0;
};

// The data bytes after a channel status (0x80 to 0xEF): one for a program change and for
// channel pressure, two for the others.
int midiChannelDataBytes(std::uint8_t status);
