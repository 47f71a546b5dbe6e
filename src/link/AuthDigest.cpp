/*
 * Builds the login digest in three steps. authDigestBlock lays the key and the challenge into one
 * 64-byte block. loginDigestRounds supplies the starting words, the replacement twentieth constant
 * and two switched-off MD5 steps. compressDigestBlock then runs the 64 MD5-style steps over that
 * block once. MakeAuthDigest chains the three and copies the 16 bytes out, so the caller's result
 * buffer must hold at least 16 bytes.
 */
#include "link/AuthDigest.h"

#include "link/AuthDigestConstants.h"
#include "link/WireBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// MD5's additive constants: the integer part of 2^32 * |sin(i + 1)|.
const std::array<std::uint32_t, 64>& sineConstants() {
    // Built once on the first call and shared by later calls; compressDigestBlock changes only its
    // own copy.
    static const std::array<std::uint32_t, 64> table = [] {
        std::array<std::uint32_t, 64> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<std::uint32_t>(
                std::floor(std::fabs(std::sin(static_cast<double>(i + 1))) * 4294967296.0));
        return t;
    }();
    return table;
}

// Rotation amounts indexed by round * 4 + step % 4, so the first round rotates by 7, 12, 17, 22 in
// turn.
constexpr std::array<int, 16> Shifts = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

constexpr std::uint32_t rotateLeft(std::uint32_t value, int shift) {
    return (value << shift) | (value >> (32 - shift));
}

} // namespace

DigestRounds loginDigestRounds() {
    return {authdigest::InitialWords, authdigest::TwentiethConstant, false, false};
}

DigestBlock authDigestBlock(const std::uint8_t* key, std::size_t keyLength,
                            const std::uint8_t* challenge, std::size_t challengeLength) {
    DigestBlock block{};
    // Key bytes past 8 and challenge bytes past 48 are ignored; a 3-byte key leaves block bytes 3
    // to 7 zero.
    const std::size_t k = std::min<std::size_t>(keyLength, 8);
    const std::size_t c = std::min<std::size_t>(challengeLength, 48);
    if (k > 0)
        std::memcpy(block.data(), key, k);
    // The challenge's first 8 bytes never enter the block: a 20-byte challenge puts its bytes 8 to
    // 19 at block bytes 8 to 19, and a challenge of 8 bytes or fewer contributes nothing.
    if (c > 8)
        std::memcpy(block.data() + 8, challenge + 8, c - 8);
    // With c = 48 the challenge reaches byte 47, so the marker goes at 48; any shorter challenge
    // ends by byte 47, and the marker goes at 56.
    block[c < 48 ? 56 : 48] = authdigest::EndMarker;
    return block;
}

Digest compressDigestBlock(const DigestBlock& block, const DigestRounds& rounds) {
    std::array<std::uint32_t, 16> x{};
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = wire::getU32(block.data() + 4 * i);
    // A copy, so the shared table keeps its own value at index 19.
    std::array<std::uint32_t, 64> t = sineConstants();
    t[19] = rounds.twentiethConstant;

    std::uint32_t a = rounds.initialWords[0], b = rounds.initialWords[1],
                  c = rounds.initialWords[2], d = rounds.initialWords[3];
    for (int i = 0; i < 64; ++i) {
        // Example: i = 21 is round 1, step 5, which takes message word (1 + 25) % 16 = 10 and
        // shift Shifts[4 + 1] = 9.
        const int round = i / 16, step = i % 16;
        std::uint32_t f = 0;
        int word = 0;
        switch (round) {
        case 0:
            f = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            word = (1 + 5 * step) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            word = (5 + 3 * step) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        std::uint32_t next =
            rotateLeft(a + f + x[static_cast<std::size_t>(word)] + t[static_cast<std::size_t>(i)],
                       Shifts[static_cast<std::size_t>(round * 4 + step % 4)]);
        // Switched off by loginDigestRounds, so each new b is the rotated sum alone.
        if (rounds.addB)
            next += b;
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Also off for the login digest, so the output is the four words exactly as the last step left
    // them.
    if (rounds.feedForward) {
        a += rounds.initialWords[0];
        b += rounds.initialWords[1];
        c += rounds.initialWords[2];
        d += rounds.initialWords[3];
    }
    Digest digest{};
    wire::putU32(digest.data(), a);
    wire::putU32(digest.data() + 4, b);
    wire::putU32(digest.data() + 8, c);
    wire::putU32(digest.data() + 12, d);
    return digest;
}

void MakeAuthDigest(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* challenge,
                    std::size_t challengeLength, std::uint8_t* result) {
    const Digest digest = compressDigestBlock(
        authDigestBlock(key, keyLength, challenge, challengeLength), loginDigestRounds());
    std::memcpy(result, digest.data(), digest.size());
}
