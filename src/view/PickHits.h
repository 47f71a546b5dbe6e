#pragma once
// The choice of the picked id from OpenGL's selection buffer, apart from OpenGL: each hit
// record is its name count, its minimum and maximum depth, then its names. The view puts the
// name 88 under every id, so a joint's, the body's or a module's record holds two names and
// its id is the second; the ball and the ground leave records of one name, which pick nothing.

#include <cstdint>
#include <span>

// `hits` as leaving selection mode returned it. No hits, or none with two names, pick nothing
// (-1); an overflowing buffer (a negative count) keeps `previous`. The nearest record wins,
// depths compared as unsigned numbers, a later one only when strictly nearer. Records that
// would run past the buffer are not read.
int chooseHit(std::span<const std::uint32_t> buffer, int hits, int previous);
