// Motion install: the copies' names, the new keyframe file's text, the log, and the files it
// must never harm.
#include "DocumentFixture.h"

#include "motion/KfmFile.h"
#include "motion/MotionInstall.h"
#include "platform/FileCalls.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>

#include <sys/stat.h>

namespace fs = std::filesystem;

// Sources sit under S and installs go into motions; the motion root is ticked here, as install
// refuses to run without it.
class MotionInstallTest : public Document {
protected:
    void SetUp() override {
        Document::SetUp();
        fs::create_directories(folder / "S");
        fs::create_directories(folder / "motions");
        windows.rootTicked = true;
        poseA = put("S/a.pse", writePose({0, 0, 0, 100, 0, 0}, {{FakeJoints::HeadTilt, 90}}));
        poseB = put("S/b.pse", writePose({0, 0, 0, 100, 0, 0}, {{FakeJoints::HeadTilt, 0}}));
        poseC = put("S/c.pse", writePose({0, 0, 0, 100, 0, 0}, {{FakeJoints::HeadTilt, -45}}));
    }
    // Keyframes a, b, a, c with 10, 5 and 0 in-between frames.
    void walkInPanel() {
        doc.KfmFileName = "walk.kfm";
        const std::string poses[] = {poseA, poseB, poseA, poseC};
        const int intervals[] = {10, 5, 0};
        for (int k = 0; k < 4; ++k) {
            // An interval is set on the last keyframe before the next one is appended, so it is
            // the gap after that keyframe.
            if (k > 0)
                windows.setLastInterval(intervals[k - 1]);
            windows.appendPose(poses[k]);
        }
    }
    std::string installed(const std::string& name) const { return file("motions/" + name); }

    std::string poseA, poseB, poseC;
};

namespace {

// The keyframe file of a, b, a, c installed into ".../motions".
const std::string WalkKfm = "4\n"
                            "\\motions\\Pse\\walk_00.pse\n1.570800 \n10\n"
                            "\\motions\\Pse\\walk_01.pse\n0.000000 \n5\n"
                            "\\motions\\Pse\\walk_00.pse\n1.570800 \n0\n"
                            "\\motions\\Pse\\walk_99.pse\n-0.785400 ";

} // namespace

TEST_F(MotionInstallTest, InstallMotionCopiesEachPoseOnceAndTheLastKeyframeAsNinetyNine) {
    // Copies are numbered in order of first use from _00, a reused pose (a) is copied once and
    // shared by both its keyframes, and the last keyframe's copy is _99, so no _02 is made.
    walkInPanel();
    prompter.folders = {file("motions")};
    doc.OnInstallMotion();
    EXPECT_TRUE(prompter.texts().empty());
    EXPECT_EQ(prompter.entries[0].text, "Set Folder To Install Motion");
    EXPECT_EQ(settings.getString("4000FILE", "InstallFolder", "?"), file("motions"));
    // Stored paths start at the install folder's own name and use backslashes; values are in
    // radians, 90 degrees as 1.570800.
    EXPECT_EQ(contents(installed("Kfm/walk.kfm")), WalkKfm);
    EXPECT_EQ(contents(installed("Pse/walk_00.pse")), contents(poseA));
    EXPECT_EQ(contents(installed("Pse/walk_01.pse")), contents(poseB));
    EXPECT_EQ(contents(installed("Pse/walk_99.pse")), contents(poseC));
    EXPECT_FALSE(fs::exists(installed("Pse/walk_02.pse")));
    // A single install writes no log; only the batch does.
    EXPECT_FALSE(fs::exists(installed("InstallFileList.txt")));
    EXPECT_EQ(doc.InstallMap,
              (std::map<std::string, std::string>{{poseA, installed("Pse/walk_00.pse")},
                                                  {poseB, installed("Pse/walk_01.pse")},
                                                  {poseC, installed("Pse/walk_99.pse")}}));
    // Nothing of the poses went to the joints.
    EXPECT_FLOAT_EQ(joints.getMotor(FakeJoints::HeadTilt), 0);
}

TEST_F(MotionInstallTest, ATrailingSeparatorOnTheInstallFolderChangesNothing) {
    walkInPanel();
    prompter.folders = {file("motions") + "/"};
    doc.OnInstallMotion();
    EXPECT_EQ(contents(installed("Kfm/walk.kfm")), WalkKfm);
    // The trailing '/' leaves no mark on the copy paths in InstallMap.
    EXPECT_EQ(doc.InstallMap.at(poseA), installed("Pse/walk_00.pse"));
}

TEST_F(MotionInstallTest, InstallNeedsTheMotionRoot) {
    walkInPanel();
    windows.rootTicked = false;
    prompter.folders = {file("motions")};
    doc.OnInstallMotion();
    // The single install and the batch both refuse without the motion root and make nothing.
    doc.InstallMotionFolder();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Please Use Motion Root System",
                                                          "Please Use Motion Root System"}));
    EXPECT_TRUE(fs::is_empty(folder / "motions"));
}

TEST_F(MotionInstallTest, InstallingTwiceAsksAboutTheKeyframeFileAndEveryCopy) {
    walkInPanel();
    prompter.folders = {file("motions"), file("motions")};
    doc.OnInstallMotion();
    // One question for each existing file: the keyframe file, then each copy once, three and not
    // four as a is shared. Declining walk_01 stops neither the other copies nor the keyframe file.
    prompter.answers = {true, true, false, true};
    doc.OnInstallMotion();
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{
                  "File " + installed("Kfm/walk.kfm") + " exists, Overwrite it?",
                  "File " + installed("Pse/walk_00.pse") + " exists, Overwrite it?",
                  "File " + installed("Pse/walk_01.pse") + " exists, Overwrite it?",
                  "File " + installed("Pse/walk_99.pse") + " exists, Overwrite it?"}));
    EXPECT_EQ(contents(installed("Kfm/walk.kfm")), WalkKfm);
}

TEST_F(MotionInstallTest, InstallingIntoThePosesOwnFolderLeavesEveryPoseIntact) {
    // Each pose already sits where its copy goes, so source and target are the same file; a copy
    // that emptied its target before reading the source would lose the pose.
    fs::create_directories(folder / "motions" / "Pse");
    const std::string own[] = {put("motions/Pse/walk_00.pse", contents(poseA)),
                               put("motions/Pse/walk_01.pse", contents(poseB)),
                               put("motions/Pse/walk_99.pse", contents(poseC))};
    doc.KfmFileName = "walk.kfm";
    for (const std::string& pose : own)
        windows.appendPose(pose);
    prompter.folders = {file("motions")};
    doc.OnInstallMotion();
    EXPECT_TRUE(prompter.texts().empty());
    EXPECT_EQ(contents(own[0]), contents(poseA));
    EXPECT_EQ(contents(own[1]), contents(poseB));
    EXPECT_EQ(contents(own[2]), contents(poseC));
}

TEST_F(MotionInstallTest, AFileWhereThePoseFolderShouldBeIsRefusedBeforeAnythingIsMade) {
    walkInPanel();
    // Every copy into it would fail.
    put("motions/Pse", "not a folder");
    prompter.folders = {file("motions")};
    doc.OnInstallMotion();
    // The file named Pse is caught before any copy is made or the Kfm folder is created.
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{installed("Pse") +
                                        " is not a folder, so the poses can't be written into "
                                        "it. Nothing was installed."}));
    // entries[0] is the folder dialog, so the warning is entries[1].
    EXPECT_EQ(prompter.entries[1].icon, MessageIcon::Warning);
    EXPECT_FALSE(fs::exists(installed("Kfm")));
    EXPECT_EQ(contents(installed("Pse")), "not a folder");
}

// An existing copy that is overwritten: a failed write (a full disk, say) keeps it byte for
// byte and leaves nothing beside it; a whole one keeps the copy's own mode.
TEST_F(MotionInstallTest, AnOverwrittenCopyThatFailsKeepsTheExistingCopy) {
    walkInPanel();
    fs::create_directories(folder / "motions" / "Pse");
    const std::string existing = put("motions/Pse/walk_00.pse", "the user's own pose");
    prompter.folders = {file("motions")};
    prompter.answers = {true};
    // The first write fails with ENOSPC, shown as the system's text for it.
    fileCalls::failNth(FileCall::Write, 1, ENOSPC);
    doc.OnInstallMotion();
    // Cleared right after the install, so only its calls meet the failure.
    fileCalls::clearFailures();
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{"File " + existing + " exists, Overwrite it?",
                                        "No space left on device"}));
    EXPECT_EQ(contents(existing), "the user's own pose");
    // One entry in Pse means no temporary is left beside the kept file; with no keyframe file, the
    // install went no further than the failed copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "motions" / "Pse"), {}), 1);
    EXPECT_FALSE(fs::exists(installed("Kfm/walk.kfm")));
}

TEST_F(MotionInstallTest, ANewCopyThatFailsLeavesNoFile) {
    walkInPanel();
    prompter.folders = {file("motions")};
    // The second sync call fails with EIO, shown as "Input/output error".
    fileCalls::failNth(FileCall::Sync, 2, EIO);
    doc.OnInstallMotion();
    fileCalls::clearFailures();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Input/output error"}));
    // walk_00 was copied whole; walk_01 failed and is not there, nor any temporary.
    EXPECT_EQ(contents(installed("Pse/walk_00.pse")), contents(poseA));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "motions" / "Pse"), {}), 1);
}

TEST_F(MotionInstallTest, AnOverwrittenCopyKeepsItsModeAndItsLink) {
    walkInPanel();
    fs::create_directories(folder / "motions" / "Pse");
    fs::create_directories(folder / "kept");
    const std::string real = put("kept/walk_00.pse", "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::permissions(poseA, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read);
    // The copy's place holds a link to kept/walk_00.pse: overwriting writes through it into real,
    // so the link stays and real keeps its 0640 instead of taking a's 0774.
    fs::create_symlink(real, installed("Pse/walk_00.pse"));
    prompter.folders = {file("motions")};
    prompter.answers = {true};
    doc.OnInstallMotion();
    EXPECT_TRUE(fs::is_symlink(installed("Pse/walk_00.pse")));
    EXPECT_EQ(contents(real), contents(poseA));
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A private pose stays private in its copy; an existing copy keeps its own mode.
TEST_F(MotionInstallTest, ANewCopyTakesItsSourcesModeAndAnExistingOneKeepsItsOwn) {
    walkInPanel();
    // a is 0600 and c 0640; walk_01 exists as 0744, takes b's bytes and keeps 0744.
    fs::permissions(poseA, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(poseC, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_directories(folder / "motions" / "Pse");
    const std::string existing = put("motions/Pse/walk_01.pse", "the user's own pose");
    fs::permissions(existing,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    prompter.folders = {file("motions")};
    prompter.answers = {true};
    doc.OnInstallMotion();
    const auto mode = [](const std::string& path) {
        return fs::status(path).permissions() & fs::perms::mask;
    };
    EXPECT_EQ(mode(installed("Pse/walk_00.pse")), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(installed("Pse/walk_99.pse")),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(contents(existing), contents(poseB));
    EXPECT_EQ(mode(existing),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// As cp makes a new file: the source's mode, less what the user's umask takes away.
TEST_F(MotionInstallTest, ANewCopyTakesItsSourcesModeUnderTheUmask) {
    walkInPanel();
    fs::permissions(poseA, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::group_write | fs::perms::others_read |
                               fs::perms::others_write);
    prompter.folders = {file("motions")};
    // a is 0666 and umask 022 takes group and other write away, so the new copy is 0644; the old
    // umask is restored after the install.
    const mode_t was = ::umask(022);
    doc.OnInstallMotion();
    ::umask(was);
    EXPECT_EQ(fs::status(installed("Pse/walk_00.pse")).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(MotionInstallTest, AMissingPoseEndsTheMotionWithoutAKeyframeFile) {
    doc.KfmFileName = "walk.kfm";
    windows.appendPose(poseA);
    // gone.pse does not exist: its open fails and no keyframe file is written.
    windows.appendPose(file("S/gone.pse"));
    prompter.folders = {file("motions")};
    doc.OnInstallMotion();
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{"Can't open file: " + file("S/gone.pse")}));
    EXPECT_FALSE(fs::exists(installed("Kfm/walk.kfm")));
}

struct Numbering {
    int keyframes;
    int distinct;                                   // poses used in turn
    std::vector<std::pair<int, std::string>> names; // keyframe, its copy's name
};

class InstallNumbering : public MotionInstallTest,
                         public ::testing::WithParamInterface<Numbering> {};

TEST_P(InstallNumbering, CopiesAreNumberedByTheMotionsLength) {
    const Numbering& numbering = GetParam();
    fs::create_directories(folder / "many");
    std::vector<std::string> poses;
    for (int p = 0; p < numbering.distinct; ++p)
        poses.push_back(put("many/p" + std::to_string(p) + ".pse", contents(poseA)));
    // The copies take "walk" from "walk.slow.kfm", its part before the first dot.
    doc.KfmFileName = "walk.slow.kfm";
    // Keyframe k uses pose k % distinct, so two poses alternate.
    for (int k = 0; k < numbering.keyframes; ++k)
        windows.appendPose(poses[static_cast<std::size_t>(k % numbering.distinct)]);
    ASSERT_EQ(windows.keyframeCount(), numbering.keyframes);
    prompter.folders = {file("motions")};
    doc.OnInstallMotion();
    EXPECT_TRUE(prompter.texts().empty());
    const KfmFile written = readKfm(contents(installed("Kfm/walk.slow.kfm")));
    ASSERT_EQ(written.keyframes.size(), static_cast<std::size_t>(numbering.keyframes));
    for (const auto& [k, name] : numbering.names)
        EXPECT_EQ(written.keyframes[static_cast<std::size_t>(k)].path, "\\motions\\Pse\\" + name)
            << k;
    // No two poses share a copy.
    std::set<std::string> copies;
    for (const auto& [source, copy] : doc.InstallMap)
        copies.insert(copy);
    EXPECT_EQ(copies.size(), doc.InstallMap.size());
}

// With 100 keyframes the numbers have two digits and the last is _99, though its pose p1 (99 % 2 =
// 1) was already copied as _01; 101 keyframes need three digits and end in _999.
INSTANTIATE_TEST_SUITE_P(
    Lengths, InstallNumbering,
    ::testing::Values(
        Numbering{100, 2, {{0, "walk_00.pse"}, {1, "walk_01.pse"}, {99, "walk_99.pse"}}},
        Numbering{101, 2, {{0, "walk_000.pse"}, {1, "walk_001.pse"}, {100, "walk_999.pse"}}},
        // Past a thousand the reserved number is stepped over.
        Numbering{1024,
                  1024,
                  {{998, "walk_998.pse"},
                   {999, "walk_1000.pse"},
                   {1022, "walk_1023.pse"},
                   {1023, "walk_999.pse"}}}));

TEST_F(MotionInstallTest, TheBatchInstallsEveryKeyframeFileAndLogsEachCopy) {
    // A folder named x.kfm is not taken for a keyframe file.
    fs::create_directories(folder / "K" / "x.kfm");
    std::vector<KfmWriteKeyframe> keyframes;
    for (const std::string& pose : {poseA, poseB, poseA, poseC})
        keyframes.push_back({nativeToStored(pose), 0, {}});
    // Intervals 10 and 5 on the first two keyframes match walkInPanel, so walk.kfm installs to the
    // text of WalkKfm.
    keyframes[0].interval = 10;
    keyframes[1].interval = 5;
    put("K/walk.kfm", writeKfm(keyframes));
    // Short.KFM checks that an upper-case extension is found too; its single keyframe is the last,
    // so its copy is Short_99.
    put("K/Short.KFM", writeKfm({{nativeToStored(poseB), 0, {}}}));
    // The earlier log is replaced, not added to.
    put("motions/InstallFileList.txt", "an earlier log");
    prompter.folders = {file("K"), file("motions")};
    doc.InstallMotionFolder();
    EXPECT_TRUE(prompter.texts().empty());
    EXPECT_EQ(prompter.entries[0].text, "Set Kfm Folder");
    EXPECT_EQ(prompter.entries[1].text, "Set Folder To Install Motion");
    EXPECT_EQ(contents(installed("Kfm/walk.kfm")), WalkKfm);
    EXPECT_EQ(contents(installed("Kfm/Short.KFM")), "1\n\\motions\\Pse\\Short_99.pse\n0.000000 ");
    // For each keyframe file the log holds a blank line, a "Kfm:" line with its installed path,
    // then a tab-indented "source -> copy" line for each keyframe, repeats included; Short.KFM
    // comes before walk.kfm here.
    EXPECT_EQ(contents(installed("InstallFileList.txt")),
              "\nKfm: " + installed("Kfm/Short.KFM") + "\n\t" + poseB + " -> " +
                  installed("Pse/Short_99.pse") + "\n" + "\nKfm: " + installed("Kfm/walk.kfm") +
                  "\n\t" + poseA + " -> " + installed("Pse/walk_00.pse") + "\n\t" + poseB + " -> " +
                  installed("Pse/walk_01.pse") + "\n\t" + poseA + " -> " +
                  installed("Pse/walk_00.pse") + "\n\t" + poseC + " -> " +
                  installed("Pse/walk_99.pse") + "\n");
    // After the batch, KfmFileName holds the last keyframe file installed.
    EXPECT_EQ(doc.KfmFileName, "walk.kfm");
}

TEST_F(MotionInstallTest, ABatchOverNoKeyframeFileLeavesAnEmptyLog) {
    fs::create_directories(folder / "K");
    put("motions/InstallFileList.txt", "an earlier log");
    prompter.folders = {file("K"), file("motions")};
    doc.InstallMotionFolder();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"There is no kfm file"}));
    EXPECT_EQ(prompter.entries.back().icon, MessageIcon::Stop);
    // The log is still written, empty, when there is nothing to install.
    EXPECT_EQ(contents(installed("InstallFileList.txt")), "");
    // Nothing was installed, so nothing was made for it.
    EXPECT_FALSE(fs::exists(installed("Kfm")));
    EXPECT_FALSE(fs::exists(installed("Pse")));
}

TEST_F(MotionInstallTest, ABatchSkipsAKeyframeFileThatCannotBeRead) {
    fs::create_directories(folder / "K");
    // a.kfm links to nothing, so its open fails; the batch reports it and goes on to b.kfm.
    fs::create_symlink("nowhere", folder / "K" / "a.kfm");
    put("K/b.kfm", writeKfm({{nativeToStored(poseB), 0, {}}}));
    prompter.folders = {file("K"), file("motions")};
    doc.InstallMotionFolder();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Can't open file: " + file("K/a.kfm")}));
    EXPECT_FALSE(fs::exists(installed("Kfm/a.kfm")));
    EXPECT_EQ(contents(installed("Kfm/b.kfm")), "1\n\\motions\\Pse\\b_99.pse\n0.000000 ");
}
