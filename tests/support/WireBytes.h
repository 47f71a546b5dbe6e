/*
 * Builds byte sequences by chaining calls on one ByteWriter. Each call appends to the public
 * `bytes` vector and returns the writer. Wider integers are split into u8 and u16 calls, low byte
 * first.
 */
#pragma once
// Frames laid out by hand for the robot link's tests: tags, little-endian fields and raw bytes
// appended in order.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
public:
    // Reads exactly four characters and no terminator, so `letters` must hold at least four.
    ByteWriter& tag(const char* letters) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(letters[i]));
        return *this;
    }
    ByteWriter& u8(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    ByteWriter& u16(std::uint16_t value) {
        // For example, 0x1234 appends 34 then 12.
        return u8(static_cast<std::uint8_t>(value)).u8(static_cast<std::uint8_t>(value >> 8));
    }
    ByteWriter& u32(std::uint32_t value) {
        // For example, 0x11223344 appends 44 33 22 11.
        return u16(static_cast<std::uint16_t>(value)).u16(static_cast<std::uint16_t>(value >> 16));
    }
    ByteWriter& u32s(std::initializer_list<std::uint32_t> values) {
        for (std::uint32_t value : values)
            u32(value);
        return *this;
    }
    ByteWriter& raw(std::initializer_list<std::uint8_t> values) {
        bytes.insert(bytes.end(), values);
        return *this;
    }
    ByteWriter& raw(const Bytes& values) {
        bytes.insert(bytes.end(), values.begin(), values.end());
        return *this;
    }
    ByteWriter& zeros(std::size_t count) {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    // The bytes of a hex text such as "d41d8cd98f00b204e9800998ecf8427e".
    ByteWriter& hex(const std::string& text) {
        // Takes two digits at a time, and an odd last digit is skipped. A pair that is not hex
        // makes std::stoul throw.
        for (std::size_t i = 0; i + 1 < text.size(); i += 2)
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
        return *this;
    }
    Bytes bytes;
};
