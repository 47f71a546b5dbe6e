/*
 * Exercises KeyframeList, the model behind the keyframe table: where keyframes fall given their
 * intervals, which keyframe a frame belongs to, the row texts, the row commands and their
 * refusals, Change Speed and Make Keyframe. Lists are built the way a document opens them, setting
 * the interval of the keyframe currently last before appending the next, then storing the last
 * frame index as a frame build would. The frame checks read that stored index, so a test that
 * changes the list through a rebuild callback moves it on itself. Refusals come back as
 * ListRefusal values, whose user texts and icons listMessage supplies.
 */
#include "panels/KeyframeList.h"

#include "motion/EditedFlags.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Builds a list as the document opens one: intervals between the keyframes.
KeyframeList listOf(const std::vector<std::string>& paths, const std::vector<int>& intervals) {
    KeyframeList list;
    for (std::size_t k = 0; k < paths.size(); ++k) {
        // setLastInterval acts on the keyframe that is last at that moment, so interval k-1 must
        // be set before keyframe k is appended; after it, it would land on k.
        if (k > 0)
            list.setLastInterval(intervals.at(k - 1));
        list.appendPose(paths[k], paths[k]);
    }
    // The frame-limit and Change Speed checks read the stored last frame index, so it is set here
    // to the last keyframe's frame, as a frame build sets it.
    list.setLastFrameIndex(list.frameOf(list.count() - 1));
    return list;
}

// One interval per keyframe but the last, whose row shows no interval.
std::vector<int> intervalsOf(const KeyframeList& list) {
    std::vector<int> result;
    for (int k = 0; k + 1 < list.count(); ++k)
        result.push_back(list.interval(k));
    return result;
}

std::vector<int> framesOf(const KeyframeList& list) {
    std::vector<int> result;
    for (int k = 0; k < list.count(); ++k)
        result.push_back(list.frameOf(k));
    return result;
}

// Frames 0, 11 and 32: each keyframe sits one frame past the previous one plus its interval (0 +
// 10 + 1, 11 + 20 + 1).
KeyframeList threeKeyframes() {
    return listOf({"a.pse", "b.pse", "c.pse"}, {10, 20});
}

} // namespace

TEST(KeyframeList, KeyframesLieAtTheSumOfTheEarlierIntervalsPlusOne) {
    const KeyframeList list = threeKeyframes();
    EXPECT_EQ(framesOf(list), (std::vector<int>{0, 11, 32}));
    EXPECT_EQ(list.rowFrame(2), "32");
    EXPECT_EQ(list.rowInterval(0), "10");
    EXPECT_EQ(list.rowInterval(1), "20");
    EXPECT_EQ(list.rowInterval(2), "");
}

TEST(KeyframeList, KeyframeOfAFrameIsTheLastKeyframeAtOrBeforeIt) {
    const KeyframeList list = threeKeyframes();
    EXPECT_EQ(list.keyframeOfFrame(0), 0);
    EXPECT_EQ(list.keyframeOfFrame(10), 0);
    EXPECT_EQ(list.keyframeOfFrame(11), 1);
    EXPECT_EQ(list.keyframeOfFrame(31), 1);
    EXPECT_EQ(list.keyframeOfFrame(32), 2);
    // Frames past the last keyframe belong to it, and an empty list answers 0 rather than failing.
    EXPECT_EQ(list.keyframeOfFrame(5000), 2);
    EXPECT_EQ(KeyframeList().keyframeOfFrame(7), 0);
}

TEST(KeyframeList, RowNameDropsFolderAndExtension) {
    EXPECT_EQ(KeyframeList::rowName("C:\\motions\\Pse\\walk_01.pse"), "walk_01");
    // Only the last extension is dropped, and both a backslash and a slash end a folder.
    EXPECT_EQ(KeyframeList::rowName("/home/u/walk.old.pse"), "walk.old");
    EXPECT_EQ(KeyframeList::rowName("noextension"), "noextension");
    EXPECT_EQ(KeyframeList::rowName("/m/Pse/pose"), "pose");
}

// One table operation applied to threeKeyframes, with the paths, intervals and frames expected
// after it.
struct ListCase {
    const char* name;
    std::function<void(KeyframeList&)> operation;
    std::vector<std::string> paths;
    std::vector<int> intervals;
    std::vector<int> frames;
};

// Keeps the listed test names short and the same from run to run.
void PrintTo(const ListCase& listCase, std::ostream* out) {
    *out << listCase.name;
}

class ListOperation : public ::testing::TestWithParam<ListCase> {};

// Each case starts from a fresh three-keyframe list, so no case sees another's edits.
TEST_P(ListOperation, ChangesPathsAndIntervals) {
    KeyframeList list = threeKeyframes();
    GetParam().operation(list);
    EXPECT_EQ(list.paths(), GetParam().paths);
    EXPECT_EQ(intervalsOf(list), GetParam().intervals);
    EXPECT_EQ(framesOf(list), GetParam().frames);
}

// Worked: inserting n with interval 5 before b gives intervals 5, 10, 20 and frames 0, 6, 17, 38;
// deleting b hands b's 20 to a, so c moves to frame 21.
INSTANTIATE_TEST_SUITE_P(
    KeyframeList, ListOperation,
    ::testing::Values(
        ListCase{"InsertBeforeTheSelectedRow",
                 [](KeyframeList& l) { l.insertPose(1, "n.pse", 5); },
                 {"a.pse", "n.pse", "b.pse", "c.pse"},
                 {5, 10, 20},
                 {0, 6, 17, 38}},
        ListCase{"DeleteGivesThePreviousTheDeletedInterval",
                 [](KeyframeList& l) { l.deletePoses({1}); },
                 {"a.pse", "c.pse"},
                 {20},
                 {0, 21}},
        ListCase{"DeleteTheLastKeepsTheIntervals",
                 [](KeyframeList& l) { l.deletePoses({2}); },
                 {"a.pse", "b.pse"},
                 {10},
                 {0, 11}},
        ListCase{"DeleteTwoRowsFromTheLastUp",
                 [](KeyframeList& l) {
                     // Rows go from the last upward, so removing row 2 first leaves row 1 where it
                     // was.
                     l.deletePoses({1, 2});
                 },
                 {"a.pse"},
                 {},
                 {0}},
        ListCase{"DeleteWithTheFirstRowStopsThere",
                 [](KeyframeList& l) {
                     // Row 2 is removed first, then row 0 is refused: one deletion is reported
                     // with the RemoveFirst refusal, and a and b remain.
                     const DeleteOutcome outcome = l.deletePoses({0, 2});
                     EXPECT_EQ(outcome.deleted, 1);
                     EXPECT_EQ(outcome.refusal, ListRefusal::RemoveFirst);
                 },
                 {"a.pse", "b.pse"},
                 {10},
                 {0, 11}},
        ListCase{"DeleteAllEmptiesTheListOnly", [](KeyframeList& l) { l.clear(); }, {}, {}, {}},
        ListCase{"IntervalEditChangesTheSelectedKeyframe",
                 [](KeyframeList& l) {
                     l.select(0);
                     // The edit applies to the selected keyframe's interval: 7 replaces 10, moving
                     // b to frame 8 and c to 29.
                     EXPECT_EQ(l.editInterval("7"), ListRefusal::None);
                 },
                 {"a.pse", "b.pse", "c.pse"},
                 {7, 20},
                 {0, 8, 29}},
        ListCase{"UpDownAddsItsDeltaToTheEditNumber",
                 [](KeyframeList& l) {
                     l.select(1);
                     // The second argument is the up-down's delta added to the edit's number: 20 -
                     // 1 = 19, so c moves to frame 31.
                     EXPECT_EQ(l.editInterval("20", -1), ListRefusal::None);
                 },
                 {"a.pse", "b.pse", "c.pse"},
                 {10, 19},
                 {0, 11, 31}},
        ListCase{"NegativeIntervalIsRefused",
                 [](KeyframeList& l) {
                     l.select(0);
                     EXPECT_EQ(l.editInterval("-3"), ListRefusal::NegativeInterval);
                 },
                 {"a.pse", "b.pse", "c.pse"},
                 {10, 20},
                 {0, 11, 32}},
        ListCase{"IntervalEditOnTheLastKeyframeDoesNothing",
                 [](KeyframeList& l) {
                     l.select(2);
                     // The last keyframe has no interval of its own, so the edit is ignored rather
                     // than refused.
                     EXPECT_EQ(l.editInterval("99"), ListRefusal::Ignored);
                 },
                 {"a.pse", "b.pse", "c.pse"},
                 {10, 20},
                 {0, 11, 32}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(KeyframeList, PasteIntoANewlyOpenedMotionInsertsInCopyOrder) {
    KeyframeList list = listOf({"p.pse", "q.pse", "x.pse"}, {3, 4});
    // Rows 1 and 0 copy q and p together with their intervals 4 and 3; the copy buffer outlives
    // clear().
    ASSERT_EQ(list.copyPoses({1, 0}), ListRefusal::None);
    // The document's open sequence of another motion: a, b, c with intervals 10, 20.
    list.clear();
    list.appendPose("a.pse", "a.pse");
    list.setLastInterval(10);
    list.appendPose("b.pse", "b.pse");
    list.setLastInterval(20);
    list.appendPose("c.pse", "c.pse");
    list.setLastFrameIndex(32);

    int rebuilds = 0;
    // MotionEdited is a global; it is reset here so the check below sees only what paste sets.
    MotionEdited = 0;
    // Each pasted keyframe is inserted at row 1 and followed by one rebuild, two here; the result
    // keeps the copied rows in list order, p before q, each with its copied interval, while a
    // keeps its 10.
    const PasteOutcome outcome = list.paste(1, [&] { ++rebuilds; });
    EXPECT_EQ(outcome.pasted, 2);
    EXPECT_EQ(outcome.refusal, ListRefusal::None);
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(MotionEdited, 1);
    EXPECT_EQ(list.paths(),
              (std::vector<std::string>{"a.pse", "p.pse", "q.pse", "b.pse", "c.pse"}));
    EXPECT_EQ(intervalsOf(list), (std::vector<int>{10, 3, 4, 20}));
    // The selection stays on the paste row.
    EXPECT_EQ(list.selected(), 1);
}

TEST(KeyframeList, CopyBufferSurvivesDeleteAll) {
    KeyframeList list = threeKeyframes();
    list.copyPoses({1});
    list.clear();
    // After clear() the buffer still holds b, with b's interval of 20.
    EXPECT_EQ(list.copyCount(), 1);
    EXPECT_EQ(list.copyPaths()[0], "b.pse");
    EXPECT_EQ(list.copyInterval(0), 20);
}

TEST(KeyframeList, RowOperationsAtTheFirstRowOrWithoutSelectionAreRefused) {
    KeyframeList list = threeKeyframes();
    // Row 0 and row -1, meaning no selection, give different refusals; none of the commands here
    // changes the count.
    EXPECT_EQ(list.insertPose(0, "n.pse", 3), ListRefusal::InsertAtFirst);
    EXPECT_EQ(list.insertPose(-1, "n.pse", 3), ListRefusal::NoSelection);
    EXPECT_EQ(list.deletePoses({}).refusal, ListRefusal::NoSelection);
    EXPECT_EQ(list.copyPoses({}), ListRefusal::NoSelection);
    // PasteAtFirst comes even though nothing was copied and no rebuild callback is given.
    EXPECT_EQ(list.paste(0, {}).refusal, ListRefusal::PasteAtFirst);
    EXPECT_EQ(list.count(), 3);
    EXPECT_STREQ(listMessage(ListRefusal::PasteAtFirst).text, "You can't paste at first pose.");
    EXPECT_EQ(listMessage(ListRefusal::TooManyPoses).icon, MessageIcon::Warning);
}

TEST(KeyframeList, The1025thKeyframeIsRefused) {
    KeyframeList list;
    for (int k = 0; k < MaxKeyframes; ++k)
        ASSERT_EQ(list.appendPose("p.pse", "p.pse"), ListRefusal::None);
    // With the list at MaxKeyframes, each command that would add one more keyframe is refused with
    // TooManyPoses.
    EXPECT_EQ(list.appendPose("q.pse", "q.pse"), ListRefusal::TooManyPoses);
    EXPECT_EQ(list.addPose("q.pse"), ListRefusal::TooManyPoses);
    // The insert and paste below also check frames, so the stored last frame index is set first.
    list.setLastFrameIndex(list.frameOf(list.count() - 1));
    EXPECT_EQ(list.insertPose(5, "q.pse", 0), ListRefusal::TooManyPoses);
    list.copyPoses({3});
    // The refusal comes before the empty rebuild callback would be called.
    EXPECT_EQ(list.paste(5, {}).refusal, ListRefusal::TooManyPoses);
    EXPECT_EQ(list.count(), MaxKeyframes);
}

TEST(KeyframeList, FrameGuardAllowsTheLastFrame11249AndNoFurther) {
    // Frames 0 and 11200. A room check for an interval n asks for n + 1 more frames: 48 gives a
    // last frame of 11249, which fits; 49 gives 11250, which is refused.
    KeyframeList list = listOf({"a.pse", "b.pse"}, {11199});
    ASSERT_EQ(list.lastFrameIndex(), 11200);
    EXPECT_EQ(list.checkRoomForFrames(48), ListRefusal::None);
    EXPECT_EQ(list.checkRoomForFrames(49), ListRefusal::TooManyFrames);
    EXPECT_EQ(list.insertPose(1, "n.pse", 49), ListRefusal::TooManyFrames);
    EXPECT_EQ(list.count(), 2);
    list.select(0);
    // Editing keyframe 0 moves the last keyframe to interval + 1: 11249 would put it at 11250 and
    // is refused as too long, keeping 11199; 11248 puts it at 11249.
    EXPECT_EQ(list.editInterval("11249"), ListRefusal::TooLongMotion);
    EXPECT_EQ(list.interval(0), 11199);
    EXPECT_EQ(list.editInterval("11248"), ListRefusal::None);
}

TEST(KeyframeList, PasteStopsAtTheFrameLimitKeepingWhatWasPasted) {
    KeyframeList list = listOf({"a.pse", "b.pse", "c.pse"}, {11000, 100});
    list.copyPoses({0, 1}); // intervals 11000 and 100; the last copied is pasted first
    // The rebuild moves the last frame index on, as a frame build does.
    const PasteOutcome outcome =
        list.paste(1, [&] { list.setLastFrameIndex(list.frameOf(list.count() - 1)); });
    EXPECT_EQ(outcome.pasted, 1); // 11102 + 101 fits, then 11203 + 11001 does not
    EXPECT_EQ(outcome.refusal, ListRefusal::TooManyFrames);
    EXPECT_EQ(list.count(), 4);
}

TEST(KeyframeList, LoadedIntervalsAreHeldToTheTables) {
    KeyframeList list;
    list.appendPose("a.pse", "a.pse");
    // Loaded intervals are clamped: below zero to 0, above LastFrameLimit to LastFrameLimit.
    list.setLastInterval(-5);
    EXPECT_EQ(list.interval(0), 0);
    list.setLastInterval(2000000000);
    EXPECT_EQ(list.interval(0), LastFrameLimit);
}

TEST(KeyframeList, DocumentOperationsLeaveMotionEditedAlone) {
    // Opening a document (listOf's appends and clear) leaves MotionEdited at 0; only the user's
    // addPose sets it.
    MotionEdited = 0;
    KeyframeList list = threeKeyframes();
    list.clear();
    EXPECT_EQ(MotionEdited, 0);
    list.addPose("a.pse");
    EXPECT_EQ(MotionEdited, 1);
}

TEST(KeyframeList, IntervalTextReadsLeadingDigits) {
    EXPECT_EQ(KeyframeList::intervalFromText("12abc"), 12);
    EXPECT_EQ(KeyframeList::intervalFromText("abc"), 0);
    EXPECT_EQ(KeyframeList::intervalFromText("-3"), -3);
    // A number too large for int saturates at 2147483647 instead of wrapping.
    EXPECT_EQ(KeyframeList::intervalFromText("99999999999999"), 2147483647);
}

TEST(KeyframeList, RowCommandsFollowTheSelection) {
    KeyframeList list = threeKeyframes();
    // A single ordinary row allows insert, remove and copy; paste waits for a non-empty copy
    // buffer and, like insert, is not offered at row 0.
    RowCommands one = list.rowCommandsFor({1});
    EXPECT_TRUE(one.insert && one.remove && one.copy);
    EXPECT_FALSE(one.paste);
    list.copyPoses({2});
    EXPECT_TRUE(list.rowCommandsFor({1}).paste);
    EXPECT_FALSE(list.rowCommandsFor({0}).paste);
    EXPECT_FALSE(list.rowCommandsFor({0}).insert);
    // Rows 0 and 2 are not adjacent, and every command is withheld.
    const RowCommands broken = list.rowCommandsFor({0, 2});
    EXPECT_FALSE(broken.copy || broken.remove || broken.insert || broken.paste);
    const RowCommands run = list.rowCommandsFor({1, 2});
    EXPECT_TRUE(run.copy && run.remove);
}

// ---------------------------------------------------------------------------------------------
// Change Speed

struct SpeedCase {
    const char* what;
    std::vector<int> intervals;
    // In thousandths: 1000 keeps the speed, 500 halves every interval.
    int factor;
    ListRefusal refusal;
    // The intervals expected afterwards, whether the change was made or refused.
    std::vector<int> after;
    friend void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.what; }
};

class ChangeSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(ChangeSpeed, ScalesEveryIntervalOrRefuses) {
    const SpeedCase& c = GetParam();
    // One more keyframe than intervals, all sharing a path.
    std::vector<std::string> paths(c.intervals.size() + 1, "p.pse");
    KeyframeList list = listOf(paths, c.intervals);
    // Each interval becomes interval × factor / 1000, truncated: 21 × 500 / 1000 = 10.5 gives 10.
    EXPECT_EQ(list.changeSpeed(c.factor), c.refusal);
    EXPECT_EQ(intervalsOf(list), c.after);
}

// 1000 + 1997 + 2000 + 3 = a last frame index of 5,000 with four keyframes: 5,000 x 2,249 /
// 1000 = 11,245 fits within 11,250 - 4; 11,250 does not.
INSTANTIATE_TEST_SUITE_P(
    Factors, ChangeSpeed,
    ::testing::Values(
        SpeedCase{"half", {10, 21}, 500, ListRefusal::None, {5, 10}},
        SpeedCase{"zero", {10, 21}, 0, ListRefusal::None, {0, 0}},
        SpeedCase{"same", {10, 21}, 1000, ListRefusal::None, {10, 21}},
        SpeedCase{"largest", {1000, 1997, 2000}, 2249, ListRefusal::None, {2249, 4491, 4498}},
        SpeedCase{
            "too big", {1000, 1997, 2000}, 2250, ListRefusal::TooBigScale, {1000, 1997, 2000}},
        SpeedCase{"negative", {10, 21}, -1, ListRefusal::NegativeInterval, {10, 21}},
        // The product of 32-bit numbers would overflow; it is refused, not wrapped.
        SpeedCase{
            "huge", {1000, 1997, 2000}, 2147483647, ListRefusal::TooBigScale, {1000, 1997, 2000}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so spaces become underscores.
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(ChangeSpeedMessages, AsTheUserSeesThem) {
    EXPECT_STREQ(listMessage(ListRefusal::TooBigScale).text,
                 "It seems too big scale factor!, Sorry.");
    EXPECT_EQ(listMessage(ListRefusal::TooBigScale).icon, MessageIcon::Information);
    EXPECT_STREQ(listMessage(ListRefusal::NegativeInterval).text,
                 "Negative numbers are not supported");
}

// ---------------------------------------------------------------------------------------------
// Make Keyframe

TEST(MakeKeyframe, SplitsTheIntervalAndEveryOtherKeyframeKeepsItsFrame) {
    KeyframeList list = listOf({"a.pse", "b.pse"}, {10});
    // Frame 6 lies 6 frames after keyframe 0, in the interval of 10 that ends at frame 11.
    const KeyframeSpot spot = list.spotForNewKeyframe(6);
    ASSERT_EQ(spot.refusal, ListRefusal::None);
    EXPECT_EQ(spot.keyframe, 0);
    EXPECT_EQ(spot.offset, 6);
    // The interval splits into offset - 1 and old - offset, 5 and 4, so n lands at 0 + 5 + 1 = 6
    // and b stays at 6 + 4 + 1 = 11.
    list.makeKeyframe(spot, "n.pse");
    EXPECT_EQ(intervalsOf(list), (std::vector<int>{5, 4}));
    EXPECT_EQ(framesOf(list), (std::vector<int>{0, 6, 11}));
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"a.pse", "n.pse", "b.pse"}));
    EXPECT_EQ(list.rowName(1), "n");
}

TEST(MakeKeyframe, InALaterIntervalTheKeyframesAfterItMoveUp) {
    KeyframeList list = threeKeyframes(); // frames 0, 11, 32
    // Frame 20 lies 9 frames into b's interval of 20, which splits into 8 and 11: the new keyframe
    // sits at 20 and c stays at 32.
    const KeyframeSpot spot = list.spotForNewKeyframe(20);
    ASSERT_EQ(spot.refusal, ListRefusal::None);
    list.makeKeyframe(spot, "n.pse");
    EXPECT_EQ(intervalsOf(list), (std::vector<int>{10, 8, 11}));
    EXPECT_EQ(framesOf(list), (std::vector<int>{0, 11, 20, 32}));
}

TEST(MakeKeyframe, FrameZeroAndAKeyframesFrameAreRefused) {
    const KeyframeList list = threeKeyframes();
    // Frame 0 is keyframe 0's frame, so it falls under the same refusal as the other keyframes'
    // frames.
    for (const int frame : {0, 11, 32})
        EXPECT_EQ(list.spotForNewKeyframe(frame).refusal, ListRefusal::AlreadyKeyframe) << frame;
    EXPECT_STREQ(listMessage(ListRefusal::AlreadyKeyframe).text,
                 "The selcted frame is already Keyframe! Aborted.");
    EXPECT_EQ(listMessage(ListRefusal::AlreadyKeyframe).icon, MessageIcon::Warning);
}

TEST(MakeKeyframe, AFullListIsRefused) {
    std::vector<std::string> paths(MaxKeyframes, "p.pse");
    // MaxKeyframes keyframes, two frames apart; frame 1 lies inside an interval, so only the count
    // refuses it.
    const KeyframeList list = listOf(paths, std::vector<int>(MaxKeyframes - 1, 2));
    EXPECT_EQ(list.spotForNewKeyframe(1).refusal, ListRefusal::KeyframesFull);
    EXPECT_STREQ(listMessage(ListRefusal::KeyframesFull).text,
                 "Error! Sorry, You can't add more poses. Quit Tarvik.");
}

TEST(MakeKeyframe, TheNewPoseTakesTheFirstFreeNumberBesideKeyframeZero) {
    const KeyframeList list = listOf({"/m/walk_00.pse", "/m/walk_01.pse"}, {10});
    // The base is keyframe 0's path without its last six characters, here "00.pse", followed by
    // the first two-digit number whose full path is not in the list: 00 and 01 are taken, so 02.
    EXPECT_EQ(list.newKeyframePath(), "/m/walk_02.pse");
    // Names are compared whole and case-sensitively: another folder's walk_00 is no match.
    const KeyframeList other = listOf({"/m/walk_01.pse", "/n/walk_00.pse"}, {10});
    // /m/walk_00.pse is not in this list, so 00 is free.
    EXPECT_EQ(other.newKeyframePath(), "/m/walk_00.pse");
}

TEST(MakeKeyframe, APathShorterThanSixCharactersGivesAnEmptyBase) {
    // "a.pse" is five characters long, so nothing of it is kept, and the name is the number and
    // extension alone.
    EXPECT_EQ(listOf({"a.pse", "b.pse"}, {10}).newKeyframePath(), "00.pse");
}

TEST(MakeKeyframe, NoNameWhenAllNinetyNineAreTaken) {
    std::vector<std::string> paths;
    for (int n = 0; n < 99; ++n)
        paths.push_back((n < 10 ? "walk_0" : "walk_") + std::to_string(n) + ".pse");
    // walk_00 to walk_98 use up every number tried.
    const KeyframeList list = listOf(paths, std::vector<int>(98, 1));
    EXPECT_EQ(list.newKeyframePath(), "");
    EXPECT_STREQ(listMessage(ListRefusal::NoPoseName).text, "Can't make pse name. Aborted.");
    EXPECT_STREQ(listMessage(ListRefusal::PoseNotSaved).text, "Can't make pse file. Aborted.");
}
