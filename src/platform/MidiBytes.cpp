/*
 * Reads forward from a cursor over the bytes. read and bigEndian return nothing without moving
 * when too few bytes are left, while take returns whatever is left. A quantity that fails keeps
 * the bytes it already read passed.
 */
#include "platform/MidiBytes.h"

#include <algorithm>

std::optional<std::uint8_t> MidiBytes::byte() {
    if (atEnd())
        return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[at_++]);
}

std::optional<std::uint32_t> MidiBytes::bigEndian(std::size_t size) {
    const auto bytes = read(size);
    if (!bytes)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const std::uint8_t b : *bytes)
        value = (value << 8) | b;
    return value;
}

std::optional<std::uint32_t> MidiBytes::quantity() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto b = byte();
        if (!b)
            return std::nullopt;
        // The low seven bits of each byte join the value, and a clear top bit ends the quantity:
        // 0x81 0x00 gives (1 << 7) | 0, which is 128.
        value = (value << 7) | (*b & 0x7F);
        if (!(*b & 0x80))
            return value;
    }
    // Here four bytes have all kept the top bit set, so the value holds their 28 bits.
    if (longQuantity_ == LongQuantity::TakenAsFourBytes)
        return value;
    return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> MidiBytes::read(std::size_t count) {
    if (count > left())
        return std::nullopt;
    // The view holds chars, and reading them as unsigned bytes keeps values from 0x80 up from
    // turning negative.
    const auto* start = reinterpret_cast<const std::uint8_t*>(bytes_.data()) + at_;
    at_ += count;
    return std::span<const std::uint8_t>(start, count);
}

std::string_view MidiBytes::take(std::size_t count) {
    const auto part = bytes_.substr(at_, std::min(count, left()));
    at_ += part.size();
    return part;
}

std::optional<std::span<const std::uint8_t>> MidiBytes::lengthAndData() {
    const auto length = quantity();
    if (!length)
        return std::nullopt;
    return read(*length);
}

int midiChannelDataBytes(std::uint8_t status) {
    const int kind = status & 0xF0;
    // Only the high four bits count, so the channel in the low four does not matter: 0x91 gives 2
    // and 0xC5 gives 1.
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}
