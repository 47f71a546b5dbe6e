// The motion root as the user sets it in Motion Control's "Motion Root" box: Save Kfm writes a
// pose path relative to the root only when the root is a whole leading run of the pose's
// folders.
#include "motion/KfmFile.h"
#include "platform/Paths.h"
#include "support/DrivenProgram.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A keyframe file of one keyframe, the pose named by its stored path.
std::string putMotion(const std::string& path, const std::string& storedPose) {
    writeFileWhole(path, writeKfm({{storedPose, 0, {}}}));
    return path;
}

std::string savedPosePath(const std::string& kfm) {
    const KfmFile saved = readKfm(DrivenProgram::contents(kfm));
    return saved.keyframes.empty() ? std::string("(none)") : saved.keyframes.front().path;
}

} // namespace

class MotionRootTest : public QObject {
    Q_OBJECT
private slots:
    void aPoseIsBelowTheRootOnlyThroughWholeFolders();
};

// A motion of one pose opened with the root unticked; then "Use Motion Root" is ticked, the
// root set with "Set", and the motion saved with Motion Control's "Save".
void MotionRootTest::aPoseIsBelowTheRootOnlyThroughWholeFolders() {
    DrivenProgram program;
    QVERIFY(program.frame);
    const std::string base = program.folder.path().toStdString();
    for (const char* folder : {"poses", "poses/inner", "poses2"})
        fs::create_directory(base + "/" + folder);
    struct Case {
        const char* name;
        std::string root; // below the test's folder
        std::string pose;
        std::string stored; // empty: the save is refused
    };
    const Case cases[] = {
        {"a pose in the root's own folder", "/poses", "/poses/a.pse", "\\a.pse"},
        {"a pose in a folder below the root", "/poses", "/poses/inner/b.pse", "\\inner\\b.pse"},
        {"a root that ends in its separator", "/poses/", "/poses/a.pse", "a.pse"},
        {"the folder above a sibling", "", "/poses2/sib.pse", "\\poses2\\sib.pse"},
        {"a sibling whose name begins with the root's", "/poses", "/poses2/sib.pse", ""},
        {"a root that ends inside a folder's name", "/pos", "/poses/a.pse", ""},
    };
    for (const Case& c : cases) {
        const QByteArray name(c.name);
        const std::string pose = DrivenProgram::putPose(base + c.pose);
        program.setUseMotionRoot(false);
        program.openKfm(putMotion(program.file("motion.kfm"), nativeToStored(pose)));
        program.setUseMotionRoot(true);
        program.prompter.folders = {base + c.root};
        program.click("Set");
        const std::string saved = program.file("saved.kfm");
        fs::remove(saved);
        program.prompter.clear();
        program.prompter.files = {saved};
        program.click("Save");
        if (c.stored.empty()) {
            QVERIFY2(program.prompter.texts() == std::vector<std::string>{"Invalid MOTION_ROOT"},
                     name);
            QVERIFY2(!fs::exists(saved), name);
        } else {
            QVERIFY2(program.prompter.texts().empty(), name);
            QVERIFY2(savedPosePath(saved) == c.stored,
                     name + ": " + QByteArray::fromStdString(savedPosePath(saved)));
        }
    }
}

QTEST_MAIN(MotionRootTest)
#include "motion_root_test.moc"
