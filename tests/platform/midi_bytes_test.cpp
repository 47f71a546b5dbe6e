// MIDI file bytes: big-endian fields, variable-length quantities, reads that stop at the end.
#include "platform/MidiBytes.h"

#include "support/ByteText.h"

#include <gtest/gtest.h>

#include <string>

// Each byte gives seven bits, high bit set while more follow: 0x81 0x00 is 1·128+0 = 128, 0xC0
// 0x00 is 64·128 = 8192, and four full bytes give 28 one-bits.
TEST(MidiBytes, QuantitiesOfOneToFourBytes) {
    struct Case {
        std::string bytes;
        std::uint32_t value;
    };
    const Case cases[] = {
        {bytesOf({0x00}), 0},
        {bytesOf({0x7F}), 127},
        {bytesOf({0x81, 0x00}), 128},
        {bytesOf({0xC0, 0x00}), 8192},
        {bytesOf({0xFF, 0xFF, 0xFF, 0x7F}), 0x0FFFFFFF},
    };
    for (const Case& c : cases) {
        MidiBytes in(c.bytes);
        EXPECT_EQ(in.quantity(), c.value);
        EXPECT_TRUE(in.atEnd());
    }
}

// All five bytes announce more; taken as four, 0x01 0x00 0x00 0x00 is 1<<21, and 0x05 is left as
// the next byte.
TEST(MidiBytes, AQuantityLongerThanFourBytesIsRefusedOrTakenAsFour) {
    const std::string bytes = bytesOf({0x81, 0x80, 0x80, 0x80, 0x05});
    MidiBytes refusing(bytes);
    EXPECT_EQ(refusing.quantity(), std::nullopt);
    MidiBytes taking(bytes, MidiBytes::LongQuantity::TakenAsFourBytes);
    EXPECT_EQ(taking.quantity(), 1u << 21);
    EXPECT_EQ(taking.byte(), 0x05);
}

// 0x81 announces a further byte that is not there.
TEST(MidiBytes, ACutQuantityIsNothing) {
    const std::string bytes = bytesOf({0x81});
    MidiBytes in(bytes);
    EXPECT_EQ(in.quantity(), std::nullopt);
}

TEST(MidiBytes, BigEndianFieldsAndShortReads) {
    // 0x07A120: the default tempo.
    const std::string bytes = bytesOf({0x07, 0xA1, 0x20, 0x01});
    MidiBytes in(bytes);
    // 0x07A120 is 500000.
    EXPECT_EQ(in.bigEndian(3), 500000u);
    EXPECT_EQ(in.bigEndian(2), std::nullopt);
    EXPECT_EQ(in.offset(), 3u); // nothing passed by the short read
    // The failed skip moves nothing, and take gives the single byte that remains.
    EXPECT_FALSE(in.skip(2));
    EXPECT_EQ(in.take(4), bytesOf({0x01}));
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.byte(), std::nullopt);
}

TEST(MidiBytes, LengthAndData) {
    const std::string bytes = bytesOf({0x02, 0x0A, 0x0B, 0x03, 0x0C});
    MidiBytes in(bytes);
    const auto data = in.lengthAndData();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->size(), 2u);
    EXPECT_EQ((*data)[0], 0x0A);
    EXPECT_EQ((*data)[1], 0x0B);
    // The second length announces three bytes, but only 0x0C is left.
    EXPECT_EQ(in.lengthAndData(), std::nullopt); // three announced, one left
}

// The status byte's high nibble picks the count and its low nibble the channel: 0xC_ and 0xD_ take
// one data byte, 0x8_, 0x9_, 0xB_ and 0xE_ take two.
TEST(MidiBytes, ChannelDataBytes) {
    EXPECT_EQ(midiChannelDataBytes(0x80), 2);
    EXPECT_EQ(midiChannelDataBytes(0x9F), 2);
    EXPECT_EQ(midiChannelDataBytes(0xB3), 2);
    EXPECT_EQ(midiChannelDataBytes(0xC5), 1);
    EXPECT_EQ(midiChannelDataBytes(0xD0), 1);
    EXPECT_EQ(midiChannelDataBytes(0xE7), 2);
}
