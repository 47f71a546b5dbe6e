#pragma once
// The login digest: one compression of a single 64-byte block by a variant of the MD5
// compression function, keyed by the owner password and the robot's challenge.

#include <array>
#include <cstddef>
#include <cstdint>

using Digest = std::array<std::uint8_t, 16>;
using DigestBlock = std::array<std::uint8_t, 64>;

// What sets the login digest apart from MD5. With MD5's starting words and constant, b added
// after each step and the starting words added back, the compression is MD5's own.
struct DigestRounds {
    std::array<std::uint32_t, 4> initialWords;
    std::uint32_t twentiethConstant;
    bool addB;
    bool feedForward;
};

// The login digest's own rounds (see AuthDigestConstants.h).
DigestRounds loginDigestRounds();

// The 64-byte block: the key's first min(keyLength, 8) bytes, zeros to byte 8, the challenge's
// bytes 8 to min(challengeLength, 48) - 1, zeros, and the end marker at 56 (at 48 when the
// challenge fills the block to 48).
DigestBlock authDigestBlock(const std::uint8_t* key, std::size_t keyLength,
                            const std::uint8_t* challenge, std::size_t challengeLength);

// The four words after the rounds, written little-endian.
Digest compressDigestBlock(const DigestBlock& block, const DigestRounds& rounds);

void MakeAuthDigest(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* challenge,
                    std::size_t challengeLength, std::uint8_t* result);
