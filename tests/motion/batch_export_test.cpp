// Export all sort of Mtn and Make Mtns from Kfms: the files they leave, and what a bad file in
// a batch does not do.
#include "DocumentFixture.h"

#include "motion/KfmFile.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const Prefixes[] = {"a_", "h_", "l_", "t_", "m_", "e_"};

// Named as the command class is, so it stays in this file: its members must never stand in for
// that class's when the program's code is linked with the tests.
class BatchExport : public Document {
protected:
    void SetUp() override {
        Document::SetUp();
        fs::create_directories(folder / "P" / "Kfm" / "sub");
        fs::create_directories(folder / "P" / "Pse");
        poseA = put("P/Pse/a.pse", writePose({1, 2, 3, 100, 0, 0}, {{FakeJoints::HeadTilt, 10}}));
        poseB = put("P/Pse/b.pse", writePose({0, 0, 0, 90, 0, 0}, {{FakeJoints::HeadTilt, -20}}));
    }
    std::string motion(const std::string& name, const std::vector<std::string>& poses) {
        std::vector<KfmWriteKeyframe> keyframes;
        for (const std::string& pose : poses)
            keyframes.push_back({nativeToStored(pose), 4, {}});
        return put(name, writeKfm(keyframes));
    }
    // Every file under the folder, relative to it.
    std::set<std::string> filesUnder(const std::string& name) const {
        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(folder / name))
            if (entry.is_regular_file())
                found.insert(fs::relative(entry.path(), folder / name).string());
        return found;
    }
    // The six files as the single exports write them for that keyframe file.
    void expectSameAsSingleExports(const std::string& kfm, const std::string& mtnFolder,
                                   const std::string& base) {
        ASSERT_TRUE(doc.OpenKfmFile(file(kfm)));
        fs::create_directories(folder / "single");
        for (const MtnPart part : MtnParts) {
            const std::string name = mtnLayout(part).prefix + base + ".mtn";
            doc.WriteMtn(part, file("single/" + name));
            EXPECT_EQ(contents(file(mtnFolder + "/" + name)), contents(file("single/" + name)))
                << name;
        }
    }
    std::set<std::string> sixFiles(const std::string& prefix, const std::string& base) const {
        std::set<std::string> names;
        for (const char* part : Prefixes)
            names.insert(prefix + part + base + ".mtn");
        return names;
    }

    std::string poseA, poseB;
};

} // namespace

TEST_F(BatchExport, MakeMtnsWalksTheTreeOnceAndSkipsWhatDoesNotLoad) {
    motion("P/Kfm/walk.kfm", {poseA, poseB});
    motion("P/Kfm/RUN.KFM", {poseB, poseA});
    motion("P/Kfm/sub/c.kfm", {poseA});
    motion("P/Kfm/zmissing.kfm", {poseA, file("P/Pse/gone.pse")});
    put("P/Kfm/walk.kfm.bak", "1\nx\n");
    fs::create_directories(folder / "P" / "Kfm" / "Sp_Motion");
    motion("P/Kfm/Sp_Motion/special.kfm", {poseA});
    // A keyframe file that cannot be read, after another motion was loaded.
    fs::create_symlink("nowhere.kfm", folder / "P" / "Kfm" / "sub" / "bad.kfm");
    // A link back up the tree.
    fs::create_directory_symlink("..", folder / "P" / "Kfm" / "sub" / "loop");

    prompter.folders = {file("P/Kfm/")};
    prompter.answers = {true};
    doc.OnMakeMtnsFromKfms();

    EXPECT_EQ(
        prompter.texts(),
        (std::vector<std::string>{
            "Do you Save Mtn Files in Mtn Folder?\n[Yes]: in Mtn Folder\n[No ]: in "
            "Kfm/TmpMtn Folder",
            "Skip SP_Motion Folder", "Can't open file: " + file("P/Kfm/sub/bad.kfm"),
            "3 of 5 motions were converted; their Mtn files are generated in Mtn "
            "folder.\nNot converted:\n" +
                file("P/Kfm/sub/bad.kfm") + ": the keyframe file could not be loaded\n" +
                file("P/Kfm/zmissing.kfm") + ": Can't open pse file: " + file("P/Pse/gone.pse")}));
    EXPECT_EQ(prompter.entries[1].icon, MessageIcon::Question);
    EXPECT_EQ(prompter.entries.back().icon, MessageIcon::Warning);
    EXPECT_EQ(settings.getString("4000FILE", "KfmToMtnFolder", "?"), file("P/Kfm"));
    EXPECT_FALSE(doc.MtnToTmpFolder);

    // RUN, c and walk loaded once each: the loop led back to a folder already seen, and
    // zmissing, whose pose is not there, is not loaded at all.
    EXPECT_EQ(std::count(windows.log.begin(), windows.log.end(), "deleteAll"), 3);
    std::set<std::string> expected = sixFiles("", "RUN");
    expected.merge(sixFiles("", "walk"));
    EXPECT_EQ(filesUnder("P/Mtn"), expected);
    // c's own files only: the bad file beside it wrote nothing in RUN's name.
    EXPECT_EQ(filesUnder("P/Kfm/Mtn"), sixFiles("", "c"));
    expectSameAsSingleExports("P/Kfm/walk.kfm", "P/Mtn", "walk");
    expectSameAsSingleExports("P/Kfm/RUN.KFM", "P/Mtn", "RUN");
    expectSameAsSingleExports("P/Kfm/sub/c.kfm", "P/Kfm/Mtn", "c");
}

// A folder mounted a second time inside itself is one folder: its motions are made once.
TEST_F(BatchExport, MakeMtnsWalksAFolderMountedInsideItselfOnce) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting takes root";
    motion("P/Kfm/walk.kfm", {poseA, poseB});
    motion("P/Kfm/sub/c.kfm", {poseA});
    const fs::path again = folder / "P" / "Kfm" / "sub" / "again";
    fs::create_directories(again);
    if (::mount((folder / "P" / "Kfm").c_str(), again.c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
    prompter.folders = {file("P/Kfm/")};
    prompter.answers = {true};
    doc.OnMakeMtnsFromKfms();
    ::umount2(again.c_str(), MNT_DETACH);
    EXPECT_EQ(std::count(windows.log.begin(), windows.log.end(), "deleteAll"), 2);
    EXPECT_FALSE(fs::exists(again / "Mtn"));
    EXPECT_FALSE(fs::exists(again / "sub" / "Mtn"));
}

TEST_F(BatchExport, TheNoAnswerPutsTheFilesIntoTmpMtnInsideEachKeyframeFolder) {
    motion("P/Kfm/a.kfm", {poseA});
    motion("P/Kfm/sub/b.kfm", {poseB});
    prompter.folders = {file("P/Kfm")};
    prompter.answers = {false};
    doc.OnFileMakeMtnsFromKfms();
    EXPECT_TRUE(doc.MtnToTmpFolder);
    std::set<std::string> expected = sixFiles("TmpMtn/", "a");
    expected.merge(sixFiles("sub/TmpMtn/", "b"));
    expected.insert({"a.kfm", "sub/b.kfm"});
    EXPECT_EQ(filesUnder("P/Kfm"), expected);
    EXPECT_EQ(prompter.texts().back(),
              "Mtn files are generated in Kfm/TmpMtn folder\n2 motions were converted.");
    // The last motion converted stays loaded.
    EXPECT_EQ(doc.KfmFileName, "b.kfm");
    EXPECT_TRUE(doc.MotionLoaded);
}

TEST_F(BatchExport, AFolderThatCannotBeListedConvertsNothing) {
    prompter.folders = {file("absent")};
    prompter.answers = {true};
    doc.OnMakeMtnsFromKfms();
    EXPECT_EQ(prompter.texts().back(), "NO file in Selected Folder");
    EXPECT_EQ(prompter.entries.back().icon, MessageIcon::Stop);
}

TEST_F(BatchExport, ATargetThatCannotBeCreatedIsReportedAndEachWriterReportsItsOwn) {
    motion("P/Kfm/a.kfm", {poseA});
    put("P/Mtn", "a file where the folder should be");
    prompter.folders = {file("P/Kfm")};
    prompter.answers = {true};
    doc.OnMakeMtnsFromKfms();
    const std::vector<std::string> texts = prompter.texts();
    ASSERT_EQ(texts.size(), 15u);
    EXPECT_EQ(texts[1], "Can't Create Direcrory: " + file("P/Mtn"));
    // Each writer's reason, then its message.
    for (std::size_t i = 2; i < 14; i += 2) {
        EXPECT_EQ(texts[i], std::strerror(ENOTDIR));
        EXPECT_EQ(texts[i + 1], "Can't open the file");
    }
    // Nothing written passes for nothing converted.
    EXPECT_EQ(texts[14], "0 of 1 motion was converted; no Mtn files were generated.\nNot "
                         "converted:\n" +
                             file("P/Kfm/a.kfm") +
                             ": not all of its Mtn files could be written in " + file("P/Mtn"));
    EXPECT_EQ(prompter.entries.back().icon, MessageIcon::Warning);
}

TEST_F(BatchExport, ExportAllSortOfMtnWritesTheSixFilesBesideTheChosenOne) {
    doc.OpenKfmFile(motion("P/Kfm/walk.kfm", {poseA, poseB}));
    fs::create_directories(folder / "out");
    prompter.files = {file("out/a_trot.mtn")};
    doc.OnExportAllSortOfMtn();
    EXPECT_TRUE(prompter.texts().empty());
    EXPECT_EQ(prompter.fileDialogs[0].initialName, "a_walk.mtn");
    EXPECT_EQ(settings.getString("4000FILE", "MtnFilePath", "?"), file("out/"));
    EXPECT_EQ(filesUnder("out"), sixFiles("", "trot"));
    // The motion names inside still come from the keyframe file.
    fs::create_directories(folder / "single");
    for (const MtnPart part : MtnParts) {
        const std::string single = file(std::string("single/") + mtnLayout(part).prefix);
        doc.WriteMtn(part, single);
        EXPECT_EQ(contents(file(std::string("out/") + mtnLayout(part).prefix + "trot.mtn")),
                  contents(single));
    }
}

TEST_F(BatchExport, ExportAllSortOfMtnRefusesANameWithoutTheLowerCasePrefix) {
    doc.OpenKfmFile(motion("P/Kfm/walk.kfm", {poseA}));
    fs::create_directories(folder / "out");
    prompter.files = {file("out/A_walk.mtn")};
    doc.OnExportAllSortOfMtn();
    EXPECT_EQ(prompter.texts(), (std::vector<std::string>{"Please use a_ prefix naming rule"}));
    EXPECT_EQ(prompter.entries[1].icon, MessageIcon::Stop);
    EXPECT_TRUE(fs::is_empty(folder / "out"));
    EXPECT_EQ(settings.getString("4000FILE", "MtnFilePath", "?"), "?");
}
