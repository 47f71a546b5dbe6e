// The commands that write a keyframe file refuse, before they write a motion, one that the
// program could not read back: an install folder whose name holds a '\' (which the stored
// paths would read as a folder separator).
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

bool isEmptyFolder(const std::string& path) {
    return fs::is_directory(path) && fs::is_empty(path);
}

} // namespace

class RefusedBeforeWritingTest : public QObject {
    Q_OBJECT
private slots:
    void anInstallFolderNamedWithABackslashIsRefused();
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
        std::string keyframeFile;
    };
    const Case cases[] = {
        {"Install Motion",
         [&](DrivenProgram& program) {
             program.prompter.folders = {target};
             program.trigger(Command::InstallMotion);
         },
         "walk_00.pse", "walk.kfm"},
        {"a folder of motions installed (F8)",
         [&](DrivenProgram& program) {
             program.prompter.folders = {robot, target};
             QTest::keyClick(program.frame->view(), Qt::Key_F8);
         },
         "walk_00.pse", "walk.kfm"},
        {"walk import (F12)",
         [&](DrivenProgram& program) {
             program.prompter.files = {legs, std::nullopt};
             program.prompter.folders = {target};
             QTest::keyClick(program.frame->view(), Qt::Key_F12);
         },
         "walk#walk_kel_trot_00.pse", "walk#walk_kel_trot.kfm"},
        {"joint data import (F9)",
         [&](DrivenProgram& program) {
             program.prompter.files = {jointData};
             program.prompter.folders = {target};
             QTest::keyClick(program.frame->view(), Qt::Key_F9);
         },
         "wave_00.pse", "wave.kfm"},
    };
    for (const Case& c : cases) {
        const QByteArray name(c.name);
        fs::remove_all(target);
        fs::create_directory(target);
        DrivenProgram program(base);
        QVERIFY2(program.frame, name);
        program.openKfm(kfm);
        QVERIFY2(program.motion()->GetKeyframeCount() == 2, name);
        program.prompter.clear();
        c.run(program);
        QVERIFY2(program.prompter.texts() ==
                     std::vector<std::string>{backslashRefusal(target + "/Pse/" + c.firstPose)},
                 name);
        QVERIFY2(program.prompter.entries.back().icon == MessageIcon::Warning, name);
        QVERIFY2(!fs::exists(target + "/Kfm/" + c.keyframeFile), name);
        QVERIFY2(isEmptyFolder(target + "/Pse"), name);
    }
}

QTEST_MAIN(RefusedBeforeWritingTest)
#include "refused_before_writing_test.moc"
