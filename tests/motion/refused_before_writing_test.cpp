// The commands that write a keyframe file refuse, before they write anything (a folder, a pose
// copy, the motion), one that the program could not read back: an install folder whose name
// holds a '\' (which the stored paths would read as a folder separator), and a keyframe file
// larger than Open Kfm reads.
#include "motion/KfmFile.h"
#include "support/DrivenProgram.h"

#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

std::string backslashRefusal(const std::string& pose) {
    return "The pose path " + pose +
           " holds a '\\', which a keyframe file reads as a folder separator. Nothing was saved.";
}

// A pose of 43,000 entries of one joint, each at 1e38 degrees: a little under the 1 MiB a pose
// file may be, and nearly 2 MB of values in a keyframe file.
std::string largePoseText() {
    std::string text = "#VELDKPF V1.2\n0 0 0 0 0 0\n43000\n";
    for (int i = 0; i < 43000; ++i)
        text += "/r1/c1-Joint2:11 ,\n1e38\n";
    return text;
}

using Told = std::vector<RecordingPrompter::Entry>;

Told warning(const std::string& text) {
    return {{RecordingPrompter::Entry::Message, text, MessageIcon::Warning}};
}

// The boxes the user is shown while `run` drives the program, started with the motion root at
// `base` and the motion opened with File > Open Kfm; nothing when the motion did not open whole.
std::optional<Told> toldAfterOpening(const std::string& base, const std::string& kfm, int keyframes,
                                     const std::function<void(DrivenProgram&)>& run) {
    DrivenProgram program(base);
    if (!program.frame)
        return std::nullopt;
    program.openKfm(kfm);
    if (program.motion()->GetKeyframeCount() != keyframes)
        return std::nullopt;
    program.prompter.clear();
    run(program);
    Told told;
    for (const RecordingPrompter::Entry& entry : program.prompter.entries)
        if (entry.kind == RecordingPrompter::Entry::Message ||
            entry.kind == RecordingPrompter::Entry::Question)
            told.push_back(entry);
    return told;
}

// The install folder holds neither a "Kfm" nor a "Pse" folder: nothing was made there.
bool noInstallFolders(const std::string& folder) {
    return !fs::exists(folder + "/Kfm") && !fs::exists(folder + "/Pse");
}

} // namespace

class RefusedBeforeWritingTest : public QObject {
    Q_OBJECT
private slots:
    void anInstallFolderNamedWithABackslashIsRefused();
    void aKeyframeFileLargerThanOpenKfmReadsIsNotWritten();
};

// The motion root is the test's folder; the motion robot/walk.kfm has two poses in robot/.
// The install folder chosen in each command's browser is "a\b".
void RefusedBeforeWritingTest::anInstallFolderNamedWithABackslashIsRefused() {
    QTemporaryDir root;
    const std::string base = root.path().toStdString();
    const std::string robot = base + "/robot";
    fs::create_directory(robot);
    DrivenProgram::putPose(robot + "/a.pse");
    DrivenProgram::putPose(robot + "/b.pse");
    const std::string kfm = robot + "/walk.kfm";
    writeFileWhole(kfm, writeKfm({{"\\robot\\a.pse", 4, {}}, {"\\robot\\b.pse", 0, {}}}));
    const std::string legs = base + "/trot.txt";
    writeFileWhole(legs, "0 0 0 0 0 0 0 0 0 0 0 0\n");
    const std::string jointData = base + "/wave.txt";
    writeFileWhole(jointData, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    const std::string target = base + "/a\\b";

    struct Case {
        const char* name;
        std::function<void(DrivenProgram&)> run;
        std::string firstPose; // in the target's Pse folder
    };
    const Case cases[] = {
        {"Install Motion",
         [&](DrivenProgram& program) {
             program.prompter.folders = {target};
             program.trigger(Command::InstallMotion);
         },
         "walk_00.pse"},
        {"a folder of motions installed (F8)",
         [&](DrivenProgram& program) {
             program.prompter.folders = {robot, target};
             QTest::keyClick(program.frame->view(), Qt::Key_F8);
         },
         "walk_00.pse"},
        {"walk import (F12)",
         [&](DrivenProgram& program) {
             program.prompter.files = {legs, std::nullopt};
             program.prompter.folders = {target};
             QTest::keyClick(program.frame->view(), Qt::Key_F12);
         },
         "walk#walk_kel_trot_00.pse"},
        {"joint data import (F9)",
         [&](DrivenProgram& program) {
             program.prompter.files = {jointData};
             program.prompter.folders = {target};
             QTest::keyClick(program.frame->view(), Qt::Key_F9);
         },
         "wave_00.pse"},
    };
    for (const Case& c : cases) {
        const QByteArray name(c.name);
        fs::remove_all(target);
        fs::create_directory(target);
        QVERIFY2(toldAfterOpening(base, kfm, 2, c.run) ==
                     warning(backslashRefusal(target + "/Pse/" + c.firstPose)),
                 name);
        QVERIFY2(noInstallFolders(target), name);
    }
}

// Twelve keyframes of a large pose make a keyframe file of about 23 MB, more than the 16 MiB
// Open Kfm reads. Motion Control's "Save" over an older file, and Install Motion, refuse it
// before they write it; Install Motion also before it copies a pose.
void RefusedBeforeWritingTest::aKeyframeFileLargerThanOpenKfmReadsIsNotWritten() {
    QTemporaryDir root;
    const std::string base = root.path().toStdString();
    writeFileWhole(base + "/large.pse", largePoseText());
    const std::string kfm = base + "/large.kfm";
    writeFileWhole(kfm, writeKfm(std::vector<KfmWriteKeyframe>(12, {"\\large.pse", 1, {}})));
    const std::string older = base + "/older.kfm";
    const std::string installed = base + "/installed";
    fs::create_directory(installed);

    struct Case {
        const char* name;
        std::function<void(DrivenProgram&)> run;
        std::string keyframeFile; // the file refused
    };
    const Case cases[] = {
        {"Save",
         [&](DrivenProgram& program) {
             program.prompter.files = {older};
             program.click("Save");
         },
         older},
        {"Install Motion",
         [&](DrivenProgram& program) {
             program.prompter.folders = {installed};
             program.trigger(Command::InstallMotion);
         },
         installed + "/Kfm/large.kfm"},
    };
    for (const Case& c : cases) {
        const QByteArray name(c.name);
        writeFileWhole(older, "1\n\\older.pse\n0 ");
        QVERIFY2(toldAfterOpening(base, kfm, 12, c.run) ==
                     warning("The file " + c.keyframeFile +
                             " would be too large to be a keyframe motion file, so it could not "
                             "be read again. Nothing was saved."),
                 name);
        QVERIFY2(DrivenProgram::contents(older) == "1\n\\older.pse\n0 ", name);
        QVERIFY2(noInstallFolders(installed), name);
    }
}

QTEST_MAIN(RefusedBeforeWritingTest)
#include "refused_before_writing_test.moc"
