// The commands that write a keyframe file refuse, before they write anything (a folder, a pose
// copy, the motion), one that the program could not read back: an install folder whose name
// holds a '\' (which the stored paths would read as a folder separator), one holding a file
// where its "Pse" folder should be, and a keyframe file larger than Open Kfm reads.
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

// The motion root is a folder of the test's; the motion robot/walk.kfm has two poses in robot/;
// a walk table and a joint data table lie beside it.
struct InstallSources {
    QTemporaryDir root;
    std::string base = root.path().toStdString();
    std::string robot = base + "/robot";
    std::string kfm = robot + "/walk.kfm";
    std::string legs = base + "/trot.txt";
    std::string jointData = base + "/wave.txt";

    InstallSources() {
        fs::create_directory(robot);
        DrivenProgram::putPose(robot + "/a.pse");
        DrivenProgram::putPose(robot + "/b.pse");
        writeFileWhole(kfm, writeKfm({{"\\robot\\a.pse", 4, {}}, {"\\robot\\b.pse", 0, {}}}));
        writeFileWhole(legs, "0 0 0 0 0 0 0 0 0 0 0 0\n");
        writeFileWhole(jointData, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    }
};

// The four commands that write into an install folder, each choosing `target` in its browser.
struct InstallCommand {
    const char* name;
    std::function<void(DrivenProgram&)> run;
    std::string firstPose; // in the target's Pse folder
};

std::vector<InstallCommand> installCommands(const InstallSources& sources,
                                            const std::string& target) {
    return {
        {"Install Motion",
         [target](DrivenProgram& program) {
             program.prompter.folders = {target};
             program.trigger(Command::InstallMotion);
         },
         "walk_00.pse"},
        {"a folder of motions installed (F8)",
         [target, robot = sources.robot](DrivenProgram& program) {
             program.prompter.folders = {robot, target};
             QTest::keyClick(program.frame->view(), Qt::Key_F8);
         },
         "walk_00.pse"},
        {"walk import (F12)",
         [target, legs = sources.legs](DrivenProgram& program) {
             program.prompter.files = {legs, std::nullopt};
             program.prompter.folders = {target};
             QTest::keyClick(program.frame->view(), Qt::Key_F12);
         },
         "walk#walk_kel_trot_00.pse"},
        {"joint data import (F9)",
         [target, jointData = sources.jointData](DrivenProgram& program) {
             program.prompter.files = {jointData};
             program.prompter.folders = {target};
             QTest::keyClick(program.frame->view(), Qt::Key_F9);
         },
         "wave_00.pse"},
    };
}

} // namespace

class RefusedBeforeWritingTest : public QObject {
    Q_OBJECT
private slots:
    void anInstallFolderNamedWithABackslashIsRefused();
    void anInstallFolderHoldingAFileNamedPseIsRefused();
    void aKeyframeFileLargerThanOpenKfmReadsIsNotWritten();
};

// The install folder chosen in each command's browser is "a\b".
void RefusedBeforeWritingTest::anInstallFolderNamedWithABackslashIsRefused() {
    const InstallSources sources;
    const std::string target = sources.base + "/a\\b";
    for (const InstallCommand& c : installCommands(sources, target)) {
        const QByteArray name(c.name);
        fs::remove_all(target);
        fs::create_directory(target);
        QVERIFY2(toldAfterOpening(sources.base, sources.kfm, 2, c.run) ==
                     warning(backslashRefusal(target + "/Pse/" + c.firstPose)),
                 name);
        QVERIFY2(noInstallFolders(target), name);
    }
}

// The install folder holds a file named "Pse" where the poses' folder should be: each command
// says so, naming it, and makes nothing (no "Kfm" folder either); the file stays as it was.
void RefusedBeforeWritingTest::anInstallFolderHoldingAFileNamedPseIsRefused() {
    const InstallSources sources;
    const std::string target = sources.base + "/installed";
    const std::string pseFile = target + "/Pse";
    for (const InstallCommand& c : installCommands(sources, target)) {
        const QByteArray name(c.name);
        fs::remove_all(target);
        fs::create_directory(target);
        writeFileWhole(pseFile, "notes");
        QVERIFY2(toldAfterOpening(sources.base, sources.kfm, 2, c.run) ==
                     warning(pseFile +
                             " is not a folder, so the poses can't be written into it. Nothing "
                             "was installed."),
                 name);
        QVERIFY2(!fs::exists(target + "/Kfm"), name);
        QVERIFY2(DrivenProgram::contents(pseFile) == "notes", name);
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
