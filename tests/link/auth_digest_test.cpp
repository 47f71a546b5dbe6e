// The login digest: its rounds are MD5's when given MD5's values, and the variant builds its
// block from the key and the challenge as the robot expects.
#include "link/AuthDigest.h"
#include "support/WireBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Parses the hex through ByteWriter and copies exactly digest.size() bytes out of it, so the
// string must yield at least that many bytes. Each 32-digit string below yields 16.
Digest digestOf(const std::string& hex) {
    const Bytes bytes = ByteWriter().hex(hex).bytes;
    Digest digest{};
    std::memcpy(digest.data(), bytes.data(), digest.size());
    return digest;
}

// The one block MD5 makes of a message of at most 55 bytes.
DigestBlock md5Block(const std::string& message) {
    // The block starts zeroed, so every byte between the marker and byte 56 is already padding.
    DigestBlock block{};
    std::memcpy(block.data(), message.data(), message.size());
    // The 0x80 marker goes straight after the message. With at most 55 bytes, the marker ends by
    // byte 55 and bytes 56 to 63 stay free for the length.
    block[message.size()] = 0x80;
    // The length is in bits, stored least significant byte first from byte 56. For "abc" that is
    // 24, so byte 56 is 0x18 and bytes 57 to 63 are 0.
    const std::uint64_t bits = message.size() * 8;
    for (int i = 0; i < 8; ++i)
        block[56 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    return block;
}

// The first four words are MD5's standard initial state A, B, C and D. The fields after them are
// given as the rounds need them for these tests.
const DigestRounds Md5Rounds{
    {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u}, 0xE9B6C7AAu, true, true};

// Passes raw pointers and sizes. The empty challenge used below reaches MakeAuthDigest with size
// 0.
Digest authDigest(const Bytes& key, const Bytes& challenge) {
    Digest digest{};
    MakeAuthDigest(key.data(), key.size(), challenge.data(), challenge.size(), digest.data());
    return digest;
}

// Leaves out the terminating NUL, so text("plu") is three bytes.
Bytes text(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

// Byte i is first + i, wrapped to eight bits by the cast. counting(100, 60) runs from 100 to 159,
// and counting(0x40, 20) from 0x40 to 0x53.
Bytes counting(std::uint8_t first, std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

struct Md5Case {
    const char* message;
    const char* digest;
};

// Each Md5Case pairs a message with the hex of its expected digest.
class Md5Mode : public testing::TestWithParam<Md5Case> {};

} // namespace

// The test vectors of the MD5 definition.
TEST_P(Md5Mode, givesMd5OfASingleBlock) {
    // One compression from the initial state is the whole of MD5 only because every message here
    // fits in one padded block.
    EXPECT_EQ(compressDigestBlock(md5Block(GetParam().message), Md5Rounds),
              digestOf(GetParam().digest));
}

INSTANTIATE_TEST_SUITE_P(
    Rfc1321, Md5Mode,
    testing::Values(Md5Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
                    Md5Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
                    Md5Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                    Md5Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                    Md5Case{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"}));

TEST(AuthDigestBlock, holdsKeyChallengeFromByteEightAndMarkerAt56) {
    const Bytes challenge = counting(0x40, 20);
    const DigestBlock block = authDigestBlock(text("plum").data(), 4, challenge.data(), 20);
    DigestBlock expected{};
    // The key "plum" fills bytes 0 to 3. Bytes 4 to 7 stay zero, as for any key shorter than eight
    // bytes.
    expected[0] = 'p', expected[1] = 'l', expected[2] = 'u', expected[3] = 'm';
    // Challenge byte i lands at block byte i. counting(0x40, 20)[i] is 0x40 + i, so bytes 8 to 19
    // hold 0x48 to 0x53, and challenge bytes 0 to 7 appear nowhere.
    for (std::size_t i = 8; i < 20; ++i)
        expected[i] = static_cast<std::uint8_t>(0x40 + i);
    // The marker is copied from the result, so only its place and that it is non-zero are checked,
    // not its value.
    expected[56] = block[56];
    EXPECT_EQ(block, expected);
    EXPECT_NE(block[56], 0);
}

TEST(AuthDigestBlock, aFullChallengePutsTheMarkerAt48) {
    const Bytes challenge = counting(1, 60);
    const DigestBlock block = authDigestBlock(text("plumvext").data(), 8, challenge.data(), 60);
    // counting(1, 60)[47] is 48, which shows challenge byte 47 is the last one copied.
    EXPECT_EQ(block[47], 48);
    EXPECT_NE(block[48], 0);
    // Bytes 49 to 63 must be zero, so this block carries no bit length where md5Block puts one.
    for (std::size_t i = 49; i < 64; ++i)
        EXPECT_EQ(block[i], 0) << i;
}

// Worked out apart from the program, from the rounds as the algorithm states them and the
// system's constants.
TEST(AuthDigest, knownValues) {
    // This challenge has 24 bytes, so block bytes 8 to 23 are used.
    EXPECT_EQ(authDigest(text("plumvext"), counting(0, 24)),
              digestOf("9bd88bd81db0d2b9650fdb0c9f623fd1"));
    // This challenge has 60 bytes, of which only bytes 8 to 47 count.
    EXPECT_EQ(authDigest(text("plumvext"), counting(100, 60)),
              digestOf("5ab36a9d7c6c58c03434b38182923641"));
    // An empty challenge leaves only the key and the marker in the block.
    EXPECT_EQ(authDigest(text("plumvext"), {}), digestOf("a69763a05946cb37f10fdb8eb355dcd1"));
}

// Overwriting challenge bytes 0 to 7 with 0xEE must not change the digest.
TEST(AuthDigest, neverUsesTheChallengesFirstEightBytes) {
    Bytes other = counting(0, 24);
    for (std::size_t i = 0; i < 8; ++i)
        other[i] = 0xEE;
    EXPECT_EQ(authDigest(text("plumvext"), other), authDigest(text("plumvext"), counting(0, 24)));
}

TEST(AuthDigest, usesOnlyBytesEightTo47OfALongChallenge) {
    Bytes longer = counting(100, 60);
    // The first 48 bytes of the same challenge. After bytes 48 to 59 become 0x55, both inputs must
    // still agree.
    Bytes first48(longer.begin(), longer.begin() + 48);
    for (std::size_t i = 48; i < 60; ++i)
        longer[i] = 0x55;
    EXPECT_EQ(authDigest(text("plumvext"), longer), authDigest(text("plumvext"), first48));
}

// Eight bytes or fewer leave nothing from byte 8 on, so both challenges must hash like the empty
// one.
TEST(AuthDigest, aChallengeOfEightBytesOrLessContributesNothing) {
    EXPECT_EQ(authDigest(text("plumvext"), counting(9, 8)), authDigest(text("plumvext"), {}));
    EXPECT_EQ(authDigest(text("plumvext"), counting(9, 3)), authDigest(text("plumvext"), {}));
}

// "plu" must hash like 'p', 'l', 'u' followed by five zero bytes.
TEST(AuthDigest, aShortKeyIsTheKeyPaddedWithZeros) {
    EXPECT_EQ(authDigest(text("plu"), counting(0, 24)),
              authDigest(Bytes{'p', 'l', 'u', 0, 0, 0, 0, 0}, counting(0, 24)));
}

// "XYZ" sits past byte 7 of the key and must be ignored.
TEST(AuthDigest, usesOnlyTheKeysFirstEightBytes) {
    EXPECT_EQ(authDigest(text("plumvextXYZ"), counting(0, 24)),
              authDigest(text("plumvext"), counting(0, 24)));
}

// counting(0, 48) has byte 47 equal to 47, which the 47-byte challenge lacks. So the last byte in
// use must change the digest.
TEST(AuthDigest, aChallengeOf48IsNotTheSameAs47) {
    EXPECT_NE(authDigest(text("plumvext"), counting(0, 48)),
              authDigest(text("plumvext"), counting(0, 47)));
}
