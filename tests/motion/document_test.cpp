/*
 * Tests the document's commands for opening and saving keyframe motion files (.kfm) and pose files
 * (.pse), and for exporting motion files (.mtn). Each test writes files into the fixture's folder
 * with put and file, and queues the prompter's answers and chosen files. It then runs one document
 * command and checks what the prompter was asked, the order of the window calls in windows.log,
 * the keyframe list, the title and the bytes written. PoseEdited, MotionEdited and CurrentFrame
 * are shared with the document, so tests set them before a command and read them after it.
 */
#include "DocumentFixture.h"

#include "motion/PoseSource.h"
#include "platform/Paths.h"
#include "support/MemoryPoses.h"
#include "support/StoppedSave.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <unistd.h>

namespace fs = std::filesystem;

TEST_F(Document, StartsWithItsDefaultNamesAndNoMotion) {
    EXPECT_EQ(doc.PseFileName, "tarvik.pse");
    EXPECT_EQ(doc.GetKfmFileName(), "tarvik.kfm");
    EXPECT_FALSE(doc.OnUpdateNeedMotion());
}

// The file holds the keyframe count, then each keyframe's pose path and value line, with an
// interval line between two keyframes. Here "7" sits between a.pse and b.pse, so keyframe 0's
// interval is 7.
TEST_F(Document, OpenKfmOffersPoseThenMotionAndLoadsTheList) {
    const std::string kfm =
        put("motion.kfm", "2\n" + file("a.pse") + "\n0.1 \n7\n" + file("b.pse") + "\n0.2 ");
    PoseEdited = 1;
    MotionEdited = 1;
    // Both flags are set, so the pose offer comes first and then the motion offer. Both are
    // answered No, and the open clears the two flags once the new motion replaces the edits.
    prompter.answers = {false, false};
    prompter.files = {kfm};
    doc.OnFileOpenKfm();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Pose seems edited. Save Pse?",
                                                          "Motion seems edited. Save Kfm?"}));
    EXPECT_EQ(PoseEdited, 0);
    EXPECT_EQ(MotionEdited, 0);
    // The folder of the opened file is remembered with a trailing slash, under section 4000FILE.
    EXPECT_EQ(settings.getString("4000FILE", "KfmFilePath", "?"), folder.string() + "/");
    ASSERT_EQ(windows.list.count(), 2);
    EXPECT_EQ(windows.list.interval(0), 7);
    EXPECT_EQ(windows.list.path(1), file("b.pse"));
    // The list is emptied before the frames are rebuilt, and the change is announced last.
    EXPECT_EQ(windows.log, (std::vector<std::string>{"deleteAll", "rebuild", "changed"}));
    EXPECT_TRUE(doc.MotionLoaded);
    EXPECT_EQ(doc.KfmFileName, "motion.kfm");
    EXPECT_EQ(windows.title, "motion.kfm - Tarvik");
}

TEST_F(Document, AFileWithoutAKeyframeCountIsRefusedAndTheMotionStays) {
    twoKeyframes();
    // Each text lacks a usable count on its first line: it is empty, blank, a path, a header, or a
    // negative count.
    for (const char* text : {"", "   \n", "walk.pse\n", "#KFM\n", "-3\nwalk.pse\n0 "}) {
        prompter.entries.clear();
        windows.log.clear();
        const std::string kfm = put("bad.kfm", text);
        EXPECT_FALSE(doc.OpenKfmFile(kfm)) << text;
        EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Not a keyframe motion file: " + kfm});
        EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Warning);
        EXPECT_EQ(windows.list.count(), 2);
        EXPECT_TRUE(windows.log.empty());
        // twoKeyframes leaves MotionLoaded false, and a refused file does not set it either.
        EXPECT_FALSE(doc.MotionLoaded);
        EXPECT_EQ(windows.title, "");
    }
    // A count of 0 is a keyframe file: the motion becomes empty.
    EXPECT_TRUE(doc.OpenKfmFile(put("none.kfm", "0")));
    EXPECT_EQ(windows.list.count(), 0);
    EXPECT_TRUE(doc.MotionLoaded);
}

// One damaged file, the number of keyframes it should still load, and the warning expected.
struct DamagedKfmCase {
    const char* fault;
    std::string text;
    int keyframesLoaded; // -1: the motion of before stays
    // With %s for the file's path.
    std::string message;
};

// Lets gtest print a failing case by its fault name instead of by its bytes.
void PrintTo(const DamagedKfmCase& testCase, std::ostream* out) {
    *out << testCase.fault;
}

class DamagedKfm : public Document, public ::testing::WithParamInterface<DamagedKfmCase> {};

TEST_P(DamagedKfm, LoadsTheKeyframesBeforeTheDamageAndSaysWhatWasNotRead) {
    twoKeyframes();
    const std::string kfm = put("damaged.kfm", GetParam().text);
    std::string message = GetParam().message;
    // Every message holds one %s. It is replaced by the path, which is only known once the file is
    // written.
    message.replace(message.find("%s"), 2, kfm);
    doc.OpenKfmFile(kfm);
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{message});
    EXPECT_EQ(prompter.entries[0].icon, MessageIcon::Warning);
    // A negative count means the document kept the two keyframes of twoKeyframes and its default
    // name.
    if (GetParam().keyframesLoaded < 0) {
        EXPECT_EQ(windows.list.count(), 2);
        EXPECT_TRUE(windows.log.empty());
        EXPECT_EQ(doc.KfmFileName, "tarvik.kfm");
        EXPECT_FALSE(doc.MotionLoaded);
    } else {
        EXPECT_EQ(windows.list.count(), GetParam().keyframesLoaded);
        // The first keyframe's path is kept as stored in the file, with no folder added.
        EXPECT_EQ(windows.list.path(0), "a.pse");
        EXPECT_EQ(doc.KfmFileName, "damaged.kfm");
        EXPECT_TRUE(doc.MotionLoaded);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Document, DamagedKfm,
    ::testing::Values(
        DamagedKfmCase{"CountPastItsKeyframes", "3\na.pse\n0 \n5\nb.pse\n0 ", 2,
                       "The keyframe file %s ends after 2 of its 3 keyframes. Only its first 2 "
                       "keyframes were loaded."},
        DamagedKfmCase{"CutShort", "2\na.pse\n0.1 0.", 1,
                       "The keyframe file %s ends after 1 of its 2 keyframes. Only its first "
                       "keyframe was loaded."},
        DamagedKfmCase{"NegativeInterval", "3\na.pse\n0 \n4\nb.pse\n0 \n-7\nc.pse\n0 ", 2,
                       "Line 7 of the keyframe file %s is not a number of in-between frames. Only "
                       "its first 2 keyframes were loaded."},
        DamagedKfmCase{"PathTooLong", "2\na.pse\n0 \n5\n" + std::string(4096, 'p') + "\n0 ", 1,
                       "Line 5 of the keyframe file %s holds a pose path of more than 4095 "
                       "characters. Only its first keyframe was loaded."},
        DamagedKfmCase{"NoKeyframeAfterItsCount", "4\n", -1,
                       "The keyframe file %s ends after 0 of its 4 keyframes. The motion was left "
                       "as it was."}),
    [](const ::testing::TestParamInfo<DamagedKfmCase>& info) {
        // The fault name becomes the test's name, so it must stay a plain identifier.
        return std::string(info.param.fault);
    });

TEST_F(Document, StoredBackslashPathsOpenHere) {
    // A backslash written in the file becomes '/' on loading.
    const std::string kfm = put("m.kfm", "1\nPse\\a.pse\n0 ");
    doc.OpenKfmFile(kfm);
    EXPECT_EQ(windows.list.path(0), "Pse/a.pse");
}

TEST_F(Document, MissingKfmChangesNothing) {
    twoKeyframes();
    // The file does not exist, so the open reports it and loads nothing.
    doc.OpenKfmFile(file("gone.kfm"));
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Can't open file: " + file("gone.kfm")});
    EXPECT_EQ(windows.list.count(), 2);
    EXPECT_FALSE(doc.MotionLoaded);
    EXPECT_EQ(windows.title, "");
}

TEST_F(Document, LoadingStopsBeforeAKeyframePastFrame11249) {
    // Each keyframe lies its interval plus one frames after the one before. The keyframes land at
    // 0, 0+10000+1=10001 and 10001+1248+1=11250, which is past frame 11249.
    const std::string kfm = put("long.kfm", "4\na.pse\n0 \n10000\nb.pse\n0 \n1248\nc.pse\n0 \n1\n"
                                            "d.pse\n0 ");
    doc.OpenKfmFile(kfm);
    // Frames 0, 10001 and 11250: the third keyframe no longer fits.
    EXPECT_EQ(windows.list.count(), 2);
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Sorry, You can't add more frame."});
    // The keyframes that fit before the stop still count as a loaded motion.
    EXPECT_TRUE(doc.MotionLoaded);
}

TEST_F(Document, SaveKfmWritesTheExactTextAndLeavesThePoseAndTheFrames) {
    twoKeyframes();
    CurrentFrame = 5;
    MotionEdited = 1;
    prompter.files = {file("out.kfm")};
    // The save reads each keyframe's pose file to write its values. It writes them with six
    // decimals, and the intervals between them as whole numbers.
    doc.OnFileSaveKfm();
    // Paths inside the file are stored with '\\'.
    EXPECT_EQ(contents(file("out.kfm")),
              "2\n" + nativeToStored(file("a.pse")) + "\n1.570800 -0.785400 \n10\n" +
                  nativeToStored(file("b.pse")) + "\n0.000000 3.141600 ");
    EXPECT_TRUE(doc.MotionLoaded);
    EXPECT_EQ(windows.title, "out.kfm - Tarvik");
    EXPECT_EQ(MotionEdited, 0);
    // The joints, the body and the current frame's entries are as they were before the save.
    EXPECT_EQ(windows.body, BodyPosture{});
    EXPECT_FLOAT_EQ(joints.getMotor("/r1/c1/c2-Joint2:12"), 0);
    EXPECT_FLOAT_EQ(joints.at("/r1/c1/c2-Joint2:12", CurrentFrame), 0);
    EXPECT_EQ(windows.log, (std::vector<std::string>{"changed"}));
    // The save dialog starts from the document's current motion name and the kfm extension.
    EXPECT_EQ(prompter.fileDialogs[0].defaultExtension, "kfm");
    EXPECT_EQ(prompter.fileDialogs[0].initialName, "tarvik.kfm");
}

TEST_F(Document, MotionRootIsTakenOffEveryPath) {
    twoKeyframes(); // writes the two pose files
    windows.list.clear();
    // With the root ticked, appendPose stores each name with the root in front. The save then
    // strips that root and writes only "a.pse" and "b.pse".
    windows.root = folder.string() + "/";
    windows.rootTicked = true;
    windows.appendPose("a.pse"); // stored with the root in front
    windows.setLastInterval(4);
    windows.appendPose("b.pse");
    ASSERT_EQ(windows.list.path(1), file("b.pse"));
    prompter.files = {file("out.kfm")};
    doc.OnFileSaveKfm();
    EXPECT_EQ(contents(file("out.kfm")),
              "2\na.pse\n1.570800 -0.785400 \n4\nb.pse\n0.000000 3.141600 ");
}

TEST_F(Document, EmptyMotionRootWritesEveryPathWhole) {
    twoKeyframes();
    windows.rootTicked = true;
    prompter.files = {file("out.kfm")};
    doc.OnFileSaveKfm();
    // The three characters are "2\n" plus the newline after the path. nativeToStored keeps the
    // path's length.
    EXPECT_EQ(contents(file("out.kfm")).substr(0, 3 + file("a.pse").size()),
              "2\n" + nativeToStored(file("a.pse")) + "\n");
}

TEST_F(Document, InvalidMotionRootKeepsTheOldFile) {
    twoKeyframes();
    put("out.kfm", "old");
    // No keyframe path starts with this root, so the save refuses before replacing anything.
    windows.root = "/elsewhere/";
    windows.rootTicked = true;
    prompter.files = {file("out.kfm")};
    doc.OnFileSaveKfm();
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Invalid MOTION_ROOT"});
    EXPECT_EQ(contents(file("out.kfm")), "old");
    EXPECT_FALSE(doc.MotionLoaded);
}

TEST_F(Document, MissingPoseDuringSaveKfmKeepsTheOldFile) {
    twoKeyframes();
    // A third keyframe whose pose file does not exist makes the save stop when it reaches it.
    windows.appendPose(file("gone.pse"));
    put("out.kfm", "old");
    prompter.files = {file("out.kfm")};
    doc.OnFileSaveKfm();
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"Can't open file: " + file("gone.pse")});
    EXPECT_EQ(contents(file("out.kfm")), "old");
    EXPECT_EQ(windows.title, "");
    // Nothing of the poses read before the stop went to the joints; the motion is not named.
    EXPECT_FLOAT_EQ(joints.getMotor("/r1/c1/c2-Joint2:12"), 0);
    EXPECT_TRUE(windows.log.empty());
}

TEST_F(Document, EmptyListSavesACountOfZero) {
    prompter.files = {file("empty.kfm")};
    doc.OnFileSaveKfm();
    // An empty list still writes its count line, and the save names the motion.
    EXPECT_EQ(contents(file("empty.kfm")), "0\n");
    EXPECT_TRUE(doc.MotionLoaded);
    EXPECT_EQ(windows.title, "empty.kfm - Tarvik");
}

TEST_F(Document, OpenPseTitleCutsAtTheFirstDotAndKeepsTheWholeName) {
    // The name has two dots. The title uses the text before the first dot, while PseFilePath and
    // PseFileName keep the whole name.
    const std::string path = put("walk.old.pse", writePose({3, 4, 5, 6, 7, 8}, {}));
    prompter.files = {path};
    doc.OnFileOpenPse();
    EXPECT_EQ(doc.PseFileName, "walk.old.pse");
    EXPECT_EQ(windows.title, "walk - Tarvik");
    EXPECT_EQ(windows.body, (BodyPosture{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(settings.getString("4000FILE", "PseFilePath", "?"), folder.string() + "/");
    // Opening a pose only renders it and rebuilds no frames.
    EXPECT_EQ(windows.log, std::vector<std::string>{"render"});
}

TEST_F(Document, OpenPseOfVersion11KeepsXAndZ) {
    windows.body = {0, 0, 0, 0, 11, 12};
    // A V1.1 pose gives four body values, so the last two come from the current body:
    // {0,0,0,0,11,12} becomes {1,2,3,4,11,12}, with a warning.
    prompter.files = {put("old.pse", "#VELDKPF V1.1\n1 2 3 4\n0\n")};
    PoseEdited = 1;
    doc.OnFileOpenPse();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Pose seems edited. Save Pse?",
                                                          "This is not VELDKPF v1.2"}));
    EXPECT_EQ(windows.body, (BodyPosture{1, 2, 3, 4, 11, 12}));
}

TEST_F(Document, SavePseWritesThePoseAndRebuildsOnlyAMotionThatUsesIt) {
    windows.body = {1.9, 0, 0, 0, 0, 0};
    PoseEdited = 1;
    prompter.files = {file("p.pse")};
    doc.OnFileSavePse();
    // The 26 characters are the 14-character header and the body line. The body's 1.9 appears
    // there as 1.
    EXPECT_EQ(contents(file("p.pse")).substr(0, 26), "#VELDKPF V1.2\n1 0 0 0 0 0\n");
    // No keyframe names it: nothing is rebuilt, and the pose being edited stays.
    EXPECT_TRUE(windows.log.empty());
    EXPECT_EQ(windows.body, (BodyPosture{1.9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(PoseEdited, 0);
    EXPECT_EQ(windows.title, "");

    // Saved over keyframe 1's pose at frame 7: rebuilt, and frame 7 shown again.
    twoKeyframes();
    windows.lastFrame = 11;
    CurrentFrame = 7;
    prompter.files = {file("b.pse")};
    doc.OnFileSavePse();
    EXPECT_EQ(windows.log, (std::vector<std::string>{"rebuild", "show 7"}));
}

// A save in place (the file has a second name) killed in its middle left the file half written
// and its old bytes beside it: opening the file, a pose or a motion, says where they are.
TEST_F(Document, OpeningAFileTellsWhereACutShortSaveLeftItsOldContent) {
    twoKeyframes();
    put("walk.kfm", "2\na.pse\n0 0\n");
    // The same check is made once for a pose file and once for a keyframe file.
    for (const char* name : {"b.pse", "walk.kfm"}) {
        SCOPED_TRACE(name);
        const std::string path = file(name);
        const std::string old = contents(path);
        // The second name (a hard link) makes the save write over the file in place instead of
        // replacing it.
        ASSERT_EQ(::link(path.c_str(), (path + " again").c_str()), 0);
        // stoppedSave starts a save of the file and kills it partway through. What remains is the
        // half-written file and an ".old" file holding its old bytes.
        const std::unique_ptr<StoppedSave> save = stoppedSave::namedSaveOf(path);
        ASSERT_TRUE(save);
        save->kill();
        std::string kept;
        for (const std::string& left : namesIn(folder))
            if (left.ends_with(".old"))
                kept = file(left);
        ASSERT_EQ(contents(kept), old);
        prompter.clear();
        prompter.files = {path};
        if (std::string(name).ends_with(".pse"))
            doc.OnFileOpenPse();
        else
            doc.OnFileOpenKfm();
        // The notice must come first, before anything else the open says.
        ASSERT_FALSE(prompter.texts().empty());
        EXPECT_EQ(prompter.texts()[0], "A save of " + path +
                                           " was cut short: the file's old content is kept in " +
                                           kept + ".");
        fs::remove(kept);
    }
}

// A pose with a second name in another folder and a link to it, a save of it in place killed
// in its middle: whichever name opens it tells where the old content is, and so does a save
// through the second name, which leaves the old content where it is.
TEST_F(Document, EveryNameOfAFileTellsWhereACutShortSaveLeftItsOldContent) {
    fs::create_directories(folder / "d");
    fs::create_directories(folder / "e");
    // d/p.pse gets a hard link e/p2.pse and a symbolic link e/l.pse in another folder.
    const std::string path = put("d/p.pse", writePose({1, 2, 3, 100, 0, 0}, {}));
    const std::string old = contents(path);
    const std::string second = file("e/p2.pse");
    const std::string link = file("e/l.pse");
    ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
    fs::create_symlink(path, link);
    const std::unique_ptr<StoppedSave> save = stoppedSave::namedSaveOf(path);
    ASSERT_TRUE(save);
    save->kill();
    std::string kept;
    for (const std::string& left : namesIn(folder / "d"))
        if (left.ends_with(".old"))
            kept = file("d/" + left);
    ASSERT_EQ(contents(kept), old);
    const std::string told = " was cut short: the file's old content is kept in ";
    // Found beside the file the name leads to, or where the file records it.
    for (const auto& [name, where] : {std::pair{path, kept}, std::pair{link, kept},
                                      std::pair{second, fs::canonical(kept).string()}}) {
        SCOPED_TRACE(name);
        prompter.clear();
        prompter.files = {name};
        doc.OnFileOpenPse();
        ASSERT_FALSE(prompter.texts().empty());
        EXPECT_EQ(prompter.texts()[0], "A save of " + name + told + where + ".");
    }
    prompter.clear();
    prompter.files = {second};
    // A save through the second name gives the same notice and writes the new pose. It leaves the
    // kept old content untouched, and both hard-linked names show the new bytes.
    doc.OnFileSavePse();
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"A save of " + second + told +
                                                         fs::canonical(kept).string() + "."});
    EXPECT_EQ(contents(kept), old);
    EXPECT_EQ(contents(second), contents(path));
    EXPECT_NE(contents(path), old);
}

// The pose saved is keyframe 1's under another of its names: it is the same file all the same.
TEST_F(Document, SavePseRebuildsAMotionThatUsesThePoseUnderASecondName) {
    twoKeyframes();
    // The hard link names the same file as keyframe 1's pose, so saving through it counts as
    // saving that pose.
    ASSERT_EQ(::link(file("b.pse").c_str(), file("b again.pse").c_str()), 0);
    windows.lastFrame = 11;
    CurrentFrame = 7;
    prompter.files = {file("b again.pse")};
    doc.OnFileSavePse();
    EXPECT_EQ(windows.log, (std::vector<std::string>{"rebuild", "show 7"}));
}

// Asked of a link, the question names the file the save replaces.
TEST_F(Document, SavePseFileAsksNamingTheFileALinkLeadsTo) {
    std::filesystem::create_directories(folder / "kept");
    const std::string real = put("kept/p.pse", "old");
    const std::string link = file("link.pse");
    std::filesystem::create_symlink(real, link);
    prompter.answers = {false};
    // The question shows both the link and the file it leads to. No leaves the real file as it
    // was.
    EXPECT_FALSE(doc.SavePseFile(link));
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"File exists, Overwrite it? : " + link +
                                                         " (a link to " + real + ")"});
    EXPECT_EQ(contents(real), "old");
}

TEST_F(Document, SavePseFileAsksBeforeReplacing) {
    const std::string path = put("p.pse", "old");
    PoseEdited = 1;
    prompter.answers = {false};
    // No keeps both the file and the edited mark. Yes writes the file and clears the mark.
    EXPECT_FALSE(doc.SavePseFile(path));
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{"File exists, Overwrite it? : " + path});
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(PoseEdited, 1);
    prompter.answers = {true};
    EXPECT_TRUE(doc.SavePseFile(path));
    EXPECT_EQ(PoseEdited, 0);
}

TEST_F(Document, ExportHeadOfTwoKeyframesIs224BytesAndRepeatable) {
    twoKeyframes();
    prompter.files = {file("first.mtn")};
    doc.OnExportMtnHead();
    // The default export name is "h_" in front of the motion's base name with the mtn extension.
    EXPECT_EQ(prompter.fileDialogs[0].initialName, "h_tarvik.mtn");
    EXPECT_EQ(prompter.fileDialogs[0].filter, "Motion Files (*.mtn)|*.mtn|All Files (*.*)|*.*||");
    // A direct WriteMtnHead call must produce the same bytes as the command run through its
    // dialog.
    doc.WriteMtnHead(file("second.mtn"));
    const std::string bytes = contents(file("first.mtn"));
    EXPECT_EQ(bytes.size(), 224u);
    EXPECT_EQ(bytes, contents(file("second.mtn")));
    EXPECT_TRUE(prompter.texts().empty());
}

TEST_F(Document, RefusedPoseLeavesTheOldMotionFile) {
    twoKeyframes();
    // b.pse is rewritten without its version header, so the export stops at that pose and keeps
    // the old motion file.
    put("b.pse", "20\n");
    put("out.mtn", "old");
    doc.WriteMtnAll(file("out.mtn"));
    EXPECT_EQ(prompter.texts(),
              std::vector<std::string>{"This is not VELDKPF v1.2: " + file("b.pse")});
    EXPECT_EQ(contents(file("out.mtn")), "old");
}

TEST_F(Document, UnwritableTargetIsReportedBeforeAnyPoseIsRead) {
    twoKeyframes();
    fs::create_directories(folder / "dir.mtn");
    // The poses held in memory count their reads; a refused one would speak first if read.
    MemoryPoses poses;
    poses.files = {{file("a.pse"), contents(file("a.pse"))}, {file("b.pse"), "20\n"}};
    // The target is a folder, so the error comes from opening it. It is shown as the system's text
    // followed by a stop message, and no pose is read first.
    doc.WriteMtn(MtnPart::Ears, file("dir.mtn"), &poses);
    EXPECT_EQ(poses.reads, 0);
    ASSERT_EQ(prompter.entries.size(), 2u);
    EXPECT_EQ(prompter.entries[0].text, std::strerror(EISDIR));
    EXPECT_EQ(prompter.entries[1].text, "Can't open the file");
    EXPECT_EQ(prompter.entries[1].icon, MessageIcon::Stop);
}
