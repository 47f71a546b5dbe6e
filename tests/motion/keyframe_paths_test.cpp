// Every writer of a keyframe file writes only what Open Kfm reads back whole: a pose path up to
// the system's path limit is saved and opened again as it was, and a path that a keyframe file
// can't hold (a blank, a tab, a line end, a '\') refuses the save with a message naming the
// pose, and writes nothing: the old keyframe file stays as it was.
#include "DocumentFixture.h"

#include "motion/DataImport.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* HeadTilt = "/r1/c1-Joint2:11";
// The longest path the system opens: PATH_MAX less its terminating NUL.
constexpr std::size_t PathLimit = 4095;

// Made directly: a path at the limit leaves no room for a temporary file beside it.
void makePose(const std::string& path, float degrees) {
    std::ofstream(path, std::ios::binary) << writePose({}, {{HeadTilt, degrees}});
}

// A pose path of exactly `length` characters below `base`, through folders of 200 characters,
// each name well within the 255 a folder takes.
std::string poseOfLength(const std::string& base, std::size_t length) {
    std::string folder = base;
    fs::create_directory(folder);
    while (length - folder.size() - 1 > 250) {
        folder += "/" + std::string(200, 'd');
        fs::create_directory(folder);
    }
    return folder + "/" + std::string(length - folder.size() - 1 - 4, 'p') + ".pse";
}

std::string blankText(const std::string& pose) {
    return "The pose path " + pose +
           " holds a blank, a tab or a line end: a keyframe file can't store it. Nothing was "
           "saved.";
}

} // namespace

TEST_F(Document, LongPosePathsSaveAndOpenAgainAsTheyWere) {
    for (const std::size_t length : {std::size_t(130), std::size_t(1000), PathLimit}) {
        SCOPED_TRACE(length);
        const std::string a = poseOfLength(file("long" + std::to_string(length)), length);
        ASSERT_EQ(a.size(), length);
        makePose(a, 10);
        const std::string b = put("b.pse", writePose({}, {{HeadTilt, 20}}));
        windows.list.clear();
        windows.appendPose(a);
        windows.setLastInterval(12);
        windows.appendPose(b);
        prompter.clear();
        prompter.files = {file("out.kfm")};
        doc.OnFileSaveKfm();
        EXPECT_TRUE(prompter.texts().empty());

        windows.list.clear();
        EXPECT_TRUE(doc.OpenKfmFile(file("out.kfm")));
        EXPECT_TRUE(prompter.texts().empty());
        ASSERT_EQ(windows.list.count(), 2);
        EXPECT_EQ(windows.list.path(0), a);
        EXPECT_EQ(windows.list.interval(0), 12);
        EXPECT_EQ(windows.list.path(1), b);
    }
}

struct UnstorableCase {
    const char* what;
    std::string name;
    std::string message; // %s: the pose's path
};

void PrintTo(const UnstorableCase& testCase, std::ostream* out) {
    *out << testCase.what;
}

class UnstorablePosePath : public Document, public ::testing::WithParamInterface<UnstorableCase> {};

TEST_P(UnstorablePosePath, RefusesTheSaveNamingThePoseAndKeepsTheOldFile) {
    const std::string a = put("a.pse", writePose({}, {{HeadTilt, 10}}));
    const std::string bad = file(GetParam().name);
    makePose(bad, 20);
    windows.appendPose(a);
    windows.setLastInterval(4);
    windows.appendPose(bad);
    const std::string old = put("out.kfm", "2\nold.pse\n0 \n4\nold.pse\n0 ");
    prompter.files = {old};
    doc.OnFileSaveKfm();
    std::string message = GetParam().message;
    message.replace(message.find("%s"), 2, bad);
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{message});
    EXPECT_EQ(prompter.entries.back().icon, MessageIcon::Warning);
    EXPECT_EQ(contents(old), "2\nold.pse\n0 \n4\nold.pse\n0 ");
    EXPECT_FALSE(doc.MotionLoaded);
    EXPECT_EQ(windows.title, "");
}

INSTANTIATE_TEST_SUITE_P(
    Document, UnstorablePosePath,
    ::testing::Values(UnstorableCase{"Blank", "pose \xc3\xbc.pse", blankText("%s")},
                      UnstorableCase{"Tab", "pose\tone.pse", blankText("%s")},
                      UnstorableCase{"Newline", "pose\none.pse", blankText("%s")},
                      UnstorableCase{"CarriageReturn", "pose\rone.pse", blankText("%s")},
                      UnstorableCase{"VerticalTab", "pose\vone.pse", blankText("%s")},
                      UnstorableCase{"FormFeed", "pose\fone.pse", blankText("%s")},
                      UnstorableCase{
                          "Backslash", "pose\\one.pse",
                          "The pose path %s holds a '\\', which a keyframe file reads as a folder "
                          "separator. Nothing was saved."}),
    [](const ::testing::TestParamInfo<UnstorableCase>& info) {
        return std::string(info.param.what);
    });

TEST_F(Document, APoseThatIsTheMotionRootItselfIsRefused) {
    const std::string a = put("a.pse", writePose({}, {{HeadTilt, 10}}));
    windows.root = a;
    windows.rootTicked = true;
    windows.appendPose("");
    const std::string old = put("out.kfm", "old");
    prompter.files = {old};
    doc.OnFileSaveKfm();
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{"The pose path " + a +
                                       " is the motion root itself: a keyframe file can't store "
                                       "an empty path. Nothing was saved."});
    EXPECT_EQ(contents(old), "old");
}

// The install folder's name goes into every path of the new keyframe file.
TEST_F(Document, InstallIntoAFolderWithABlankWritesNothing) {
    const std::string a = put("a.pse", writePose({}, {{HeadTilt, 10}}));
    doc.KfmFileName = "walk.kfm";
    windows.rootTicked = true;
    windows.appendPose(a);
    windows.setLastInterval(3);
    windows.appendPose(a);
    const std::string target = file("my motions");
    fs::create_directory(target);
    prompter.folders = {target};
    doc.OnInstallMotion();
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{blankText(target + "/Pse/walk_00.pse")});
    EXPECT_TRUE(fs::is_empty(target));
}

// The table's name becomes the motion's name, and so part of every pose path.
TEST_F(Document, ImportOfATableWithABlankInItsNameWritesNothing) {
    const std::string table = put("Trot Fast.txt", "0 0 0 0 0 0 0 0 0 0 0 0\n");
    const std::string target = file("walks");
    fs::create_directory(target);
    const ImportOutcome outcome =
        installWalkMotion(prompter, table, std::nullopt, target, {HeadTilt});
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{blankText(target + "/Pse/walk#walk_kel_trot fast_00.pse")});
    EXPECT_TRUE(fs::is_empty(target));
}
