// Symmetric Convert: the mirrored pose file, written by hand from the mirror table and the
// body rule, and the files it leaves when it stops.
#include "DocumentFixture.h"

#include "model/KoruJoints.h"
#include "motion/SymmetricConvert.h"
#include "platform/FileCalls.h"
#include "support/ChildProcess.h"
#include "support/ToldText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const Question = "Do you really want to convert current motion symmetrically?";

// The twenty joints in key order with the values given, as the program writes a pose.
std::string poseText(const std::string& body, const std::array<const char*, 20>& values) {
    std::string text = "#VELDKPF V1.2\n" + body + "\n20\n";
    for (int p = 0; p < KoruJointCount; ++p)
        text += std::string(KoruJoints[static_cast<std::size_t>(p)].usbName) + " ,\n" +
                values[static_cast<std::size_t>(p)] + "\n";
    return text;
}

// A worked pose: head pan 30, left ear up, leg 21 at 10 and 41 at -5, tail pan -10.
const std::array<const char*, 20> Worked = {
    "1.000000",  "30.000000", "3.000000",  "4.000000",  "20.000000", "0.000000",  "10.000000",
    "22.000000", "23.000000", "31.000000", "32.000000", "33.000000", "-5.000000", "42.000000",
    "43.000000", "51.000000", "52.000000", "53.000000", "61.000000", "-10.000000"};
const std::array<const char*, 20> Mirrored = {
    "1.000000",  "-30.000000", "3.000000",  "4.000000",  "0.000000",  "20.000000", "-5.000000",
    "42.000000", "43.000000",  "51.000000", "52.000000", "53.000000", "10.000000", "22.000000",
    "23.000000", "31.000000",  "32.000000", "33.000000", "61.000000", "10.000000"};

} // namespace

class Symmetric : public Document {
protected:
    // The worked pose with its entries in reverse order and its body line.
    std::string workedPose(const std::string& name) {
        std::string text = "#VELDKPF V1.2\n3.7 -2.2 15.9 80 100 -40\n20\n";
        for (int p = KoruJointCount - 1; p >= 0; --p)
            text += std::string(KoruJoints[static_cast<std::size_t>(p)].usbName) + " , " +
                    Worked[static_cast<std::size_t>(p)] + "\n";
        return put(name, text);
    }
    void run() {
        prompter.answers.push_front(true);
        doc.OnSymmetricConvert();
    }
};

TEST_F(Symmetric, TheWorkedPoseIsMirroredAsTheTableSays) {
    const std::string pose = workedPose("a.pse");
    windows.appendPose(pose);
    run();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{Question}));
    EXPECT_EQ(contents(pose), poseText("-3 -2 -15 80 40 -100", Mirrored));
    EXPECT_FALSE(fs::exists(pose + ".tmp"));
    EXPECT_EQ(windows.log.back(), "rebuild");
}

TEST_F(Symmetric, TwoRunsGiveBackWhatTheProgramWrote) {
    const std::string written = poseText("-3 -2 -15 80 40 -100", Mirrored);
    const std::string pose = put("a.pse", written);
    windows.appendPose(pose);
    run();
    EXPECT_EQ(contents(pose), poseText("3 -2 15 80 100 -40", Worked));
    run();
    EXPECT_EQ(contents(pose), written);
}

// By a second hard link too, which the conversion writes in place, and by a link, which it
// follows to a pose it replaces with a new file.
TEST_F(Symmetric, APoseNamedSeveralWaysIsMirroredOnce) {
    const std::string pose = workedPose("a.pse");
    fs::create_directories(folder / "sub");
    const std::string second = file("sub/second name.pse");
    fs::create_hard_link(pose, second);
    windows.appendPose(pose);
    windows.appendPose(file("./a.pse"));
    windows.appendPose(second);
    windows.appendPose(file("sub/../a.pse"));
    run();
    EXPECT_EQ(contents(pose), poseText("-3 -2 -15 80 40 -100", Mirrored));
    EXPECT_EQ(contents(second), poseText("-3 -2 -15 80 40 -100", Mirrored));
}

TEST_F(Symmetric, APoseAndALinkToItAreMirroredOnce) {
    const std::string pose = workedPose("a.pse");
    const std::string link = file("link.pse");
    fs::create_symlink(pose, link);
    windows.appendPose(pose);
    windows.appendPose(link);
    run();
    EXPECT_EQ(contents(pose), poseText("-3 -2 -15 80 40 -100", Mirrored));
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST_F(Symmetric, NoChangesNothing) {
    const std::string pose = workedPose("a.pse");
    const std::string before = contents(pose);
    windows.appendPose(pose);
    prompter.answers = {false};
    doc.OnSymmetricConvert();
    EXPECT_EQ(contents(pose), before);
    EXPECT_EQ(std::count(windows.log.begin(), windows.log.end(), "rebuild"), 0);
}

TEST_F(Symmetric, TheOffersComeAfterTheQuestion) {
    PoseEdited = 1;
    MotionEdited = 1;
    windows.appendPose(workedPose("a.pse"));
    prompter.answers = {true, false, false};
    doc.OnSymmetricConvert();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{Question, "Pose seems edited. Save Pse?",
                                                          "Motion seems edited. Save Kfm?"}));
    // The mirrored frame 0 replaced the pose the user chose not to save; the keyframe list the
    // user chose not to save stays, and so does its mark.
    EXPECT_EQ(PoseEdited, 0);
    EXPECT_EQ(MotionEdited, 1);
}

TEST_F(Symmetric, AConversionThatStopsKeepsTheEditedPoseMarked) {
    PoseEdited = 1;
    windows.appendPose(file("missing.pse"));
    prompter.answers = {true, false};
    doc.OnSymmetricConvert();
    EXPECT_EQ(std::count(windows.log.begin(), windows.log.end(), "rebuild"), 0);
    EXPECT_EQ(PoseEdited, 1);
}

struct Refusal {
    const char* text;
    const char* message;
};

class SymmetricRefusal : public Symmetric, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SymmetricRefusal, ARefusedPoseStopsTheRunAndLeavesNoWorkFile) {
    const std::string first = workedPose("first.pse");
    const std::string refused = put("refused.pse", GetParam().text);
    const std::string last = workedPose("last.pse");
    const std::string lastBefore = contents(last);
    windows.appendPose(first);
    windows.appendPose(refused);
    windows.appendPose(last);
    run();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{Question, GetParam().message}));
    EXPECT_EQ(contents(first), poseText("-3 -2 -15 80 40 -100", Mirrored));
    EXPECT_EQ(contents(refused), GetParam().text);
    EXPECT_EQ(contents(last), lastBefore);
    EXPECT_FALSE(fs::exists(refused + ".tmp"));
    EXPECT_EQ(std::count(windows.log.begin(), windows.log.end(), "rebuild"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, SymmetricRefusal,
    ::testing::Values(Refusal{"#VELDKPF V1.1\n0 0 0 80\n1\n/r1/c1-Joint2:11 , 5\n",
                              "This is not VELDKPF v1.2"},
                      Refusal{"1\n/r1/c1-Joint2:11 , 5\n", "This is not VELDKPF v1.2"},
                      Refusal{"#VELDKPF V1.2\n0 0 0 80 0 0\n1\n/r1/c1-Joint2:11 , 5\n",
                              "This Pse seems not For KPL-310"}));

TEST_F(Symmetric, AMissingPoseStopsWithItsName) {
    windows.appendPose(file("gone.pse"));
    run();
    EXPECT_EQ(prompter.texts(),
              (std::vector<std::string>{Question, "Can't open file: " + file("gone.pse")}));
}

TEST_F(Symmetric, ARenameThatFailsLeavesTheOriginalPose) {
    const std::string pose = workedPose("a.pse");
    const std::string before = contents(pose);
    windows.appendPose(pose);
    prompter.answers = {true};
    fileCalls::failNth(FileCall::Rename, 1, EROFS);
    doc.OnSymmetricConvert();
    fileCalls::clearFailures();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{Question, "Read-only file system",
                                                          "Error: Can't Move Pse file"}));
    EXPECT_EQ(prompter.entries[1].icon, MessageIcon::Stop);
    EXPECT_EQ(prompter.entries[2].icon, MessageIcon::Warning);
    EXPECT_EQ(contents(pose), before);
    EXPECT_FALSE(fs::exists(pose + ".tmp"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
    EXPECT_EQ(std::count(windows.log.begin(), windows.log.end(), "rebuild"), 0);
}

TEST_F(Symmetric, AConvertedPoseKeepsItsMode) {
    const std::string pose = workedPose("a.pse");
    fs::permissions(pose, fs::perms::owner_read | fs::perms::owner_write);
    windows.appendPose(pose);
    run();
    EXPECT_EQ(fs::status(pose).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A pose of the longest name a folder takes: its work file's name is cut to fit beside it.
TEST_F(Symmetric, APoseOfTheLongestNameIsConverted) {
    const std::string pose = workedPose(std::string(251, 'p') + ".pse");
    windows.appendPose(pose);
    run();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{Question}));
    EXPECT_EQ(contents(pose), poseText("-3 -2 -15 80 40 -100", Mirrored));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}

// A file of the user's beside a pose, named as the pose's work file once was, is not touched.
TEST_F(Symmetric, AFileNamedAsThePoseWithTmpIsTheUsersAndStays) {
    const std::string pose = workedPose("walk_00.pse");
    const std::string users = put("walk_00.pse.tmp", "the user's notes");
    windows.appendPose(pose);
    run();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{Question}));
    EXPECT_EQ(contents(pose), poseText("-3 -2 -15 80 40 -100", Mirrored));
    EXPECT_EQ(contents(users), "the user's notes");
}

// A pose whose name of the longest length a folder takes ends in ".tmp": a write that fails
// leaves it as it was.
TEST_F(Symmetric, APoseOfTheLongestNameEndingInTmpSurvivesAFailedWrite) {
    const std::string pose = workedPose(std::string(251, 'p') + ".tmp");
    const std::string before = contents(pose);
    windows.appendPose(pose);
    fileCalls::failNth(FileCall::Write, 1, ENOSPC);
    run();
    fileCalls::clearFailures();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{Question, std::strerror(ENOSPC),
                                                          "Can't open output file: " + pose}));
    EXPECT_EQ(contents(pose), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}

namespace {

struct Closed {
    const char* name;
    bool folderClosed; // else the pose itself is write-protected
    // What follows the system's reason, with %s for the pose's path.
    const char* message;
};

class SymmetricClosed : public Symmetric, public ::testing::WithParamInterface<Closed> {};

} // namespace

// Run as a user who is not root: a pose that may not be replaced is told as a pose the
// conversion can't delete, a folder that takes no new file as one it can't write to; the poses
// before it are converted and the rest untouched.
TEST_P(SymmetricClosed, APoseThatCantBeReplacedIsToldWithTheSystemsReason) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root to become another user";
    fs::create_directories(folder / "closed");
    const std::string first = workedPose("first.pse");
    const std::string closed = workedPose("closed/walk.pse");
    const std::string before = contents(closed);
    windows.appendPose(first);
    windows.appendPose(closed);
    for (const fs::path& path : {folder, folder / "closed", fs::path(first), fs::path(closed)})
        ASSERT_EQ(::chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    if (GetParam().folderClosed)
        fs::permissions(folder / "closed", fs::perms::owner_read | fs::perms::owner_exec);
    else
        fs::permissions(closed, fs::perms::owner_read);
    const std::string told = inChild(
        [&] {
            run();
            std::string text;
            for (const RecordingPrompter::Entry& entry : prompter.entries)
                text += entry.text + (entry.icon == MessageIcon::Stop ? " (stop)\n" : "\n");
            return text;
        },
        [&] {
            return ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
                   ::setuid(nobody->pw_uid) == 0;
        });
    fs::permissions(folder / "closed", fs::perms::owner_all);
    EXPECT_EQ(told, std::string(Question) + "\n" + std::strerror(EACCES) + " (stop)\n" +
                        withPath(GetParam().message, closed) + "\n");
    EXPECT_EQ(contents(first), poseText("-3 -2 -15 80 40 -100", Mirrored));
    EXPECT_EQ(contents(closed), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "closed"), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Closings, SymmetricClosed,
    ::testing::Values(Closed{"WriteProtectedPose", false, "Error: Can't Delete Pse file"},
                      Closed{"FolderClosedToWriting", true, "Can't open output file: %s"}),
    [](const ::testing::TestParamInfo<Closed>& info) { return std::string(info.param.name); });
