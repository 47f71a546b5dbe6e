// The picked id chosen from raw selection buffers laid out by hand: name count, minimum and
// maximum depth, then the names (88 under every id; the ground's and the ball's records hold
// one name).
#include "view/PickHits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The all-ones name. A one-name record holding it picks nothing, yet a two-name record whose first
// name it is still yields its second name, as the joint case below expects.
constexpr std::uint32_t Ground = 0xFFFFFFFFu;

// One row of the table: `buffer` holds the raw selection words, `hits` is the record count passed
// through (-1 for an overflowed buffer), `previous` is the pick held before, and `picked` is the
// expected id.
struct HitCase {
    const char* name;
    std::vector<std::uint32_t> buffer;
    int hits;
    int previous;
    int picked;
};

// Trace of the nearest case: minimum depths 500, 300 and 400 carry ids 5, 9 and 11, so 300 wins
// and 9 is picked. In the unsigned cases 0x7FFFFFFF lies below both 0x90000000 and 0x80000001, so
// id 8 wins whichever record comes first.
const HitCase HitCases[] = {
    {"NoHitsPickNothing", {}, 0, 7, -1},
    {"AnOverflowKeepsTheLastPick", {2, 10, 20, 88, 5}, -1, 7, 7},
    {"TheNearestOfTwoNameRecordsWins",
     {2, 500, 600, 88, 5, 2, 300, 400, 88, 9, 2, 400, 450, 88, 11},
     3,
     7,
     9},
    {"AOneNameRecordIsSkippedEvenWhenNearest",
     {1, 100, 200, 88, 2, 500, 600, 88, 5, 1, 50, 60, 88, 2, 300, 400, 88, 9},
     4,
     7,
     9},
    {"OnlyTheBallOrTheGroundPicksNothing", {1, 100, 200, 88, 1, 90, 95, Ground}, 2, 7, -1},
    {"AJointAboveTheGroundKeepsItsOwnId", {1, 10, 20, Ground, 2, 50, 60, Ground, 12}, 2, 7, 12},
    {"EqualDepthsKeepTheFirst", {2, 300, 310, 88, 4, 2, 300, 305, 88, 6}, 2, 7, 4},
    {"DepthsCompareUnsignedAboveTheMiddle",
     {2, 0x90000000u, 0x90000001u, 88, 3, 2, 0x7FFFFFFFu, 0x80000000u, 88, 8},
     2,
     7,
     8},
    {"DepthsCompareUnsignedBelowTheMiddle",
     {2, 0x7FFFFFFFu, 0x80000000u, 88, 8, 2, 0x80000001u, 0x80000002u, 88, 3},
     2,
     7,
     8},
    {"TheBodyIsPickedByItsNumber", {2, 40, 50, 88, 512, 2, 45, 55, 88, 3}, 2, 7, 512},
    {"ARecordRunningPastTheBufferIsNotRead", {2, 500, 600, 88, 5, 2, 100, 110, 88}, 2, 7, 5},
    {"ANameCountPastTheBufferStopsTheWalk", {2, 500, 600, 88, 5, 0xFFFFFFFFu, 1, 2}, 2, 7, 5},
};

class HitChoice : public testing::TestWithParam<HitCase> {};

} // namespace

TEST_P(HitChoice, PicksTheNearestTwoNameRecord) {
    const HitCase& c = GetParam();
    EXPECT_EQ(chooseHit(c.buffer, c.hits, c.previous), c.picked);
}

// Each case's `name` becomes its test's suffix, so a failure names its buffer. The names must stay
// unique and be valid identifiers.
INSTANTIATE_TEST_SUITE_P(Buffers, HitChoice, testing::ValuesIn(HitCases),
                         [](const testing::TestParamInfo<HitCase>& info) {
                             return std::string(info.param.name);
                         });
