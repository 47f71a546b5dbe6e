/*
 * Walks the selection buffer's hit records in order and keeps the second name of the nearest
 * record that holds exactly two names; a record that would run past the buffer ends the walk.
 */
#include "view/PickHits.h"

#include <cstddef>

namespace {

// Name count, minimum depth, maximum depth.
constexpr std::size_t RecordHead = 3;
constexpr std::uint32_t NamesOfAPick = 2;

} // namespace

int chooseHit(std::span<const std::uint32_t> buffer, int hits, int previous) {
    if (hits < 0)
        return previous;
    int picked = -1;
    bool found = false;
    std::uint32_t nearest = 0;
    std::size_t at = 0;
    for (int i = 0; i < hits; ++i) {
        if (buffer.size() - at < RecordHead)
            break;
        const std::uint32_t names = buffer[at];
        // This is checked only after the head fits, so the subtraction can't wrap.
        if (buffer.size() - at - RecordHead < names)
            break;
        const std::uint32_t depth = buffer[at + 1];
        if (names == NamesOfAPick && (!found || depth < nearest)) {
            found = true;
            nearest = depth;
            picked = static_cast<std::int32_t>(buffer[at + RecordHead + 1]);
        }
        at += RecordHead + names;
    }
    return picked;
}
