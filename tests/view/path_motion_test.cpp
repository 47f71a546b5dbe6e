/*
 * Tests reading path text into fixed-size timeline tables, and loading such files through a
 * prompter. A ball text gives colour and radius, a segment count, a start point, and then for each
 * segment a count of in-between frames and an end point. A camera text has no look line and uses
 * five values per point. Entries are filled by straight-line steps, and the last point is held up
 * to LastFrameLimit. Bad text returns BadContent with a problem kind and a line, and leaves the
 * table as it was. openBallMotion and openCameraMotion fill the global BallTimeline and
 * CameraTimeline, store the chosen folder in settings, and report failures as prompter messages.
 */
#include "view/PathMotion.h"

#include "platform/WholeFileWriting.h"
#include "support/MemorySettings.h"
#include "support/RecordingPrompter.h"
#include "support/ScratchFolder.h"
#include "view/DisplayValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Tables on the heap, every entry a value no path here writes.
std::unique_ptr<BallTable> ballTable() {
    auto table = std::make_unique<BallTable>();
    table->fill({-7, -7, -7});
    return table;
}

std::unique_ptr<CameraTable> cameraTable() {
    auto table = std::make_unique<CameraTable>();
    table->fill({-7, -7, -7, -7, -7});
    return table;
}

} // namespace

TEST(BallPath, OneSegmentOf99InBetweenFramesStepsByAHundredth) {
    auto table = ballTable();
    // 99 in-between frames make 100 steps from x 0 to x 1, so entry k holds 0.01k. Entry 100 is
    // the end point, and every later entry holds that end.
    const PathRead read = readBallPath("1 0.4 0.6 0.05\n1\n0 0 0\n99\n1 0 0\n", *table);
    ASSERT_TRUE(read);
    EXPECT_EQ(read.look.red, 1.0f);
    EXPECT_EQ(read.look.green, 0.4f);
    EXPECT_EQ(read.look.blue, 0.6f);
    EXPECT_EQ(read.look.radius, 0.05f);
    for (int k = 0; k < 100; ++k)
        EXPECT_NEAR((*table)[k].x, k * 0.01, 1e-6) << "entry " << k;
    for (int k : {100, 101, 5000, LastFrameLimit}) {
        EXPECT_NEAR((*table)[k].x, 1.0, 1e-6) << "entry " << k;
        EXPECT_EQ((*table)[k].y, 0.0f);
        EXPECT_EQ((*table)[k].z, 0.0f);
    }
}

TEST(BallPath, SecondSegmentContinuesFromTheFirstOnesEnd) {
    auto table = ballTable();
    ASSERT_TRUE(readBallPath("1 1 1 1\n2\n0 0 0\n1\n1 2 0\n3\n3 0 4\n", *table));
    // The first segment has one frame, halfway from (0,0,0) to (1,2,0). The second has three
    // frames from (1,2,0) to (3,0,4), each adding (0.5,-0.5,1). From entry 7 on, every entry holds
    // the last end point.
    const float expected[][3] = {{0, 0, 0}, {0.5f, 1, 0},    {1, 2, 0}, {1.5f, 1.5f, 1},
                                 {2, 1, 2}, {2.5f, 0.5f, 3}, {3, 0, 4}, {3, 0, 4}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ((*table)[k].x, expected[k][0]) << "entry " << k;
        EXPECT_FLOAT_EQ((*table)[k].y, expected[k][1]) << "entry " << k;
        EXPECT_FLOAT_EQ((*table)[k].z, expected[k][2]) << "entry " << k;
    }
    EXPECT_FLOAT_EQ((*table)[LastFrameLimit].z, 4.0f);
}

TEST(BallPath, NoSegmentsHoldTheStart) {
    auto table = ballTable();
    // A count of 0 means the start point fills every entry.
    ASSERT_TRUE(readBallPath("1 1 1 1\n0\n0.25 -1 2\n", *table));
    for (int k : {0, 1, LastFrameLimit}) {
        EXPECT_EQ((*table)[k].x, 0.25f);
        EXPECT_EQ((*table)[k].y, -1.0f);
        EXPECT_EQ((*table)[k].z, 2.0f);
    }
}

TEST(CameraPath, FiveValuesStepTogether) {
    auto table = cameraTable();
    // Lines may end in CR LF. Four in-between frames give five steps of (1,2,3,4,5), so entry k
    // holds k times those values and entry 5 holds the end point.
    ASSERT_TRUE(readCameraPath("1\r\n0 0 0 0 0\r\n4\r\n5 10 15 20 25\r\n", *table));
    for (int k = 0; k < 5; ++k) {
        const CameraFrame& f = (*table)[k];
        EXPECT_FLOAT_EQ(f.eyeX, 1.0f * k);
        EXPECT_FLOAT_EQ(f.eyeY, 2.0f * k);
        EXPECT_FLOAT_EQ(f.eyeZ, 3.0f * k);
        EXPECT_FLOAT_EQ(f.rotationX, 4.0f * k);
        EXPECT_FLOAT_EQ(f.rotationY, 5.0f * k);
    }
    for (int k : {5, LastFrameLimit}) {
        EXPECT_FLOAT_EQ((*table)[k].eyeX, 5.0f);
        EXPECT_FLOAT_EQ((*table)[k].rotationY, 25.0f);
    }
}

TEST(CameraPath, NoSegmentsHoldTheStartCamera) {
    auto table = cameraTable();
    ASSERT_TRUE(readCameraPath("0\n1 2 3 4 5\n", *table));
    for (int k : {0, 7, LastFrameLimit}) {
        EXPECT_EQ((*table)[k].eyeX, 1.0f);
        EXPECT_EQ((*table)[k].rotationY, 5.0f);
    }
}

TEST(CameraPath, SegmentsPastTheTableStopAtItsLastEntry) {
    auto table = cameraTable();
    // 11,001 entries from the first segment, then the second's start plus k x 1 from 11,001 on;
    // the third segment's text is never read.
    ASSERT_TRUE(readCameraPath("3\n0 0 0 0 0\n11000\n11001 0 0 0 0\n"
                               "999\n12001 0 0 0 0\nnot read at all",
                               *table));
    // eyeX equals the entry index across both segments. The 11249 at LastFrameLimit therefore
    // shows that writing stopped at the table's end, before the third segment.
    EXPECT_FLOAT_EQ((*table)[11000].eyeX, 11000.0f);
    EXPECT_FLOAT_EQ((*table)[11001].eyeX, 11001.0f);
    EXPECT_FLOAT_EQ((*table)[LastFrameLimit].eyeX, 11249.0f);
}

TEST(CameraPath, HugeFrameCountFillsTheTable) {
    auto table = cameraTable();
    // With 2147483647 in-between frames the step is so small that the last entry is only just
    // above 0. The count is still accepted as valid.
    ASSERT_TRUE(readCameraPath("1\n0 0 0 0 0\n2147483647\n1 1 1 1 1\n", *table));
    EXPECT_EQ((*table)[0].eyeX, 0.0f);
    EXPECT_GT((*table)[LastFrameLimit].eyeX, 0.0f);
    EXPECT_LT((*table)[LastFrameLimit].eyeX, 1e-5f);
}

// name becomes the test's suffix. problem and line are the expected report, with lines counted
// from 1.
struct BadPathCase {
    const char* name;
    const char* text;
    PathProblem problem;
    int line;
};

class CameraPathBadText : public testing::TestWithParam<BadPathCase> {};

TEST_P(CameraPathBadText, NamesTheLineAndLeavesTheTable) {
    auto table = cameraTable();
    const PathRead read = readCameraPath(GetParam().text, *table);
    EXPECT_EQ(read.status, PathStatus::BadContent);
    EXPECT_EQ(read.problem, GetParam().problem);
    EXPECT_EQ(read.line, GetParam().line);
    // The sentinel -7 at both ends shows that a failed read writes nothing to the table.
    EXPECT_EQ((*table)[0].eyeX, -7.0f);
    EXPECT_EQ((*table)[LastFrameLimit].rotationY, -7.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CameraPathBadText,
    testing::Values(
        BadPathCase{"Empty", "", PathProblem::MissingNumber, 1},
        BadPathCase{"NegativeSegmentCount", "-1\n0 0 0 0 0\n", PathProblem::BadCount, 1},
        BadPathCase{"SegmentCountNotANumber", "one\n", PathProblem::BadCount, 1},
        BadPathCase{"StartValueNotANumber", "0\n0 0 x 0 0\n", PathProblem::BadValue, 2},
        BadPathCase{"StartValuePastAFloat", "0\n0 0 1e39 0 0\n", PathProblem::BadValue, 2},
        BadPathCase{"StartCameraShort", "0\n0 0 0 0\n", PathProblem::MissingNumber, 3},
        BadPathCase{"NegativeFrameCount", "1\n0 0 0 0 0\n-3\n1 1 1 1 1\n", PathProblem::BadCount,
                    3},
        BadPathCase{"FrameCountNotWhole", "1\n0 0 0 0 0\n1.5\n1 1 1 1 1\n", PathProblem::BadCount,
                    3},
        BadPathCase{"SegmentMissing", "2\n0 0 0 0 0\n3\n1 1 1 1 1\n", PathProblem::MissingNumber,
                    5},
        BadPathCase{"EndValueNotANumber", "1\n0 0 0 0 0\n3\n1 1 1 nan 1\n", PathProblem::BadValue,
                    4}),
    [](const testing::TestParamInfo<BadPathCase>& info) { return std::string(info.param.name); });

TEST(BallPath, BadColourLineLeavesTheTable) {
    auto table = ballTable();
    const PathRead read = readBallPath("1 1 red 1\n0\n0 0 0\n", *table);
    EXPECT_EQ(read.status, PathStatus::BadContent);
    EXPECT_EQ(read.problem, PathProblem::BadValue);
    EXPECT_EQ(read.line, 1);
    EXPECT_EQ((*table)[0].x, -7.0f);
}

class OpenPathMotion : public testing::Test {
protected:
    // BallTimeline, CameraTimeline and CameraMotionLoaded are globals, so they are cleared before
    // and after each test.
    OpenPathMotion() {
        BallTimeline.fill({});
        CameraTimeline.fill({});
        CameraMotionLoaded = 0;
    }
    ~OpenPathMotion() override {
        BallTimeline.fill({});
        CameraTimeline.fill({});
        CameraMotionLoaded = 0;
    }
    // Writes the text into the scratch folder and returns the full path, for the prompter to hand
    // back.
    std::string put(const std::string& name, const std::string& text) {
        writeFileWhole(scratch.file(name), text);
        return scratch.file(name);
    }

    ScratchFolder scratch;
    RecordingPrompter prompter;
    MemorySettings settings;
};

TEST_F(OpenPathMotion, BallPathSetsTheBallOnceRead) {
    // The prompter's files queue supplies the name that the open dialog returns.
    prompter.files.push_back(put("ball.txt", "0.5 0.5 0 0.1\n0\n1 2 3\n"));
    int calls = 0;
    BallLook look;
    // The callback runs once with the look that was read. The folder of the chosen file, with a
    // trailing slash, is stored as BallFilePath, and no message is shown.
    EXPECT_TRUE(openBallMotion(prompter, settings, [&](const BallLook& l) {
        ++calls;
        look = l;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(look.radius, 0.1f);
    EXPECT_EQ(BallTimeline[LastFrameLimit].z, 3.0f);
    EXPECT_EQ(prompter.fileDialogs[0].filter,
              "Ball Motion Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    EXPECT_EQ(settings.getString("4000FILE", "BallFilePath", ""), scratch.path().string() + "/");
    EXPECT_TRUE(prompter.texts().empty());
}

TEST_F(OpenPathMotion, BadBallFileNamesFileAndLineAndSetsNothing) {
    const std::string path = put("ball.txt", "0.5 0.5 0 0.1\n-2\n1 2 3\n");
    prompter.files.push_back(path);
    int calls = 0;
    EXPECT_FALSE(openBallMotion(prompter, settings, [&](const BallLook&) { ++calls; }));
    EXPECT_EQ(calls, 0);
    // The message names the file and the line of the bad count and carries a warning icon. The
    // callback never runs, and BallTimeline keeps the zeros the fixture set.
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{"Ball file " + path +
                                       ", line 2: the count is not a whole number of 0 or more"});
    EXPECT_EQ(prompter.entries.back().icon, MessageIcon::Warning);
    EXPECT_EQ(BallTimeline[0].z, 0.0f);
}

TEST_F(OpenPathMotion, MissingBallFileIsTheOpenError) {
    prompter.files.push_back(scratch.file("missing.txt"));
    EXPECT_FALSE(openBallMotion(prompter, settings, [](const BallLook&) {}));
    // A file that cannot be opened gives one message, with no line number.
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Ball file open error"});
}

TEST_F(OpenPathMotion, CameraPathShowsFrameZeroFirstAndMarksTheCameraLoaded) {
    prompter.files.push_back(put("camera.txt", "0\n1 2 3 4 5\n"));
    int shown = 0;
    // Inside the callback entry 0 still has eyeX 0, the value from before the read, so the
    // callback runs before the new frames reach CameraTimeline. Afterwards the held start fills
    // the table and CameraMotionLoaded is 1.
    EXPECT_TRUE(openCameraMotion(prompter, settings, [&] {
        EXPECT_EQ(CameraTimeline[0].eyeX, 0.0f);
        ++shown;
    }));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(CameraMotionLoaded, 1);
    EXPECT_EQ(CameraTimeline[LastFrameLimit].rotationX, 4.0f);
    EXPECT_EQ(settings.getString("4000FILE", "CameraFilePath", ""), scratch.path().string() + "/");
}

TEST_F(OpenPathMotion, MissingCameraFileIsTheOpenError) {
    prompter.files.push_back(scratch.file("missing.txt"));
    // When the file cannot be opened, the camera is not marked as loaded.
    EXPECT_FALSE(openCameraMotion(prompter, settings, [] {}));
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Camera file open error"});
    EXPECT_EQ(CameraMotionLoaded, 0);
}
